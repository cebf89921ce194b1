#include "run/system_command.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kestril {
namespace {

// A clock that moves on by `step` each time it is read, and by the time
// asked at each sleep: minutes of the command's wait pass in moments.
class HurriedClock final : public Clock {
 public:
  explicit HurriedClock(duration step) : step_(step) {}
  time_point now() override { return time_ += step_; }
  void sleep_for(duration how_long) override { time_ += how_long; }

 private:
  duration step_;
  time_point time_{};
};

// A command that takes no notice of the watcher's stop (it ignores SIGTERM,
// and so does the sleep it starts): the wait kills it once its grace is
// over by the clock, not by the seconds that pass.
TEST(ShellCommand, CommandThatIgnoresTheStopIsKilledAtTheEndOfItsGraceByTheClock) {
  HurriedClock clock(std::chrono::milliseconds(100));
  int looks = 0;
  const auto started = std::chrono::steady_clock::now();
  const ShellCommandEnd ended = run_shell_command(
      "trap '' TERM; sleep 30",
      [&looks](int) {
        ++looks;
        return true;
      },
      nullptr, clock);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(ended.end.stopped);
  EXPECT_EQ(ended.end.exit_status, 128 + SIGKILL);
  EXPECT_EQ(ended.end.interrupted_by, 0);
  EXPECT_EQ(looks, 1);                       // no look after the stop was asked for
  EXPECT_LT(took, std::chrono::seconds(4));  // the grace is 5 s of the clock's
}

// The command's standard error is passed on and read for a full disk.
TEST(ShellCommand, EndAndFullDiskAsTheCommandTellsThem) {
  struct Case {
    const char* command;
    int exit_status;
    bool disk_full;
  };
  const Case cases[] = {
      {"exit 3", 3, false},
      {"echo 'libcob: error: No space left on device' >&2; exit 1", 1, true},
      {"kill -HUP $$", 128 + SIGHUP, false},
  };
  for (const Case& c : cases) {
    HurriedClock clock(std::chrono::milliseconds(1));
    const ShellCommandEnd ended = run_shell_command(c.command, nullptr, nullptr, clock);
    EXPECT_EQ(ended.end.exit_status, c.exit_status) << c.command;
    EXPECT_EQ(ended.end.disk_full, c.disk_full) << c.command;
    EXPECT_FALSE(ended.end.stopped) << c.command;
  }
}

}  // namespace
}  // namespace kestril
