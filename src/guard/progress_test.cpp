#include "guard/progress.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

TEST(Progress, ReadingShowsBytesPercentageAndRate) {
  struct Case {
    std::uint64_t position, size;
    double seconds;
    const char* shown;
  };
  const Case cases[] = {
      {512, 2048, 1, "kestril: read 512 B of 2.0 KB (25%), 512 B/s"},
      {1'200'000, 4'800'000, 2, "kestril: read 1.2 MB of 4.8 MB (25%), 600.0 KB/s"},
      // The runtime reads ahead in blocks: a position past the end is the end.
      {5000, 4000, 1, "kestril: read 4.0 KB of 4.0 KB (100%), 4.0 KB/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reading_progress(c.position, c.size, c.seconds), c.shown);
  }
}

TEST(Progress, WritingShowsRecordsOutOfTheCountWhereKnown) {
  EXPECT_EQ(writing_progress(12000, 100000, 3),
            "kestril: 12000 of 100000 records written (12%), 4000 records/s");
  EXPECT_EQ(writing_progress(12000, std::nullopt, 2),
            "kestril: 12000 records written, 6000 records/s");
}

// A LOAD of cust.txt, with the looks the platform's command gives.
struct Load {
  explicit Load(bool terminal) {
    platform.error_terminal = terminal;
    platform.file_sizes["cust.txt"] = 10'000'000;
    move("LOAD", run.arg_run_mode.span());
    run.mode = RunMode::load;
    move("cust.txt", run.arg_seq_path.span());
  }
  // Looks at the command once per position, a little apart, as the watcher does.
  void look(ProgressLine& line, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      line.update(4242, std::nullopt, std::nullopt);
    }
  }
  FakePlatform platform;
  Run run{platform};
};

constexpr std::string_view clear = "\r\x1b[K";

TEST(Progress, LoadLineComesOnceTheFileIsOpenAndGoesWhenItIsClosed) {
  Load load(true);
  load.platform.read_position_looks = {std::nullopt, 0, 100'000, 200'000, std::nullopt};
  ProgressLine line(load.run);
  load.look(line, 2);  // compiling; then the first look gives no rate yet
  EXPECT_EQ(load.platform.error_output, "");
  load.look(line, 3);
  const std::string& shown = load.platform.error_output;
  EXPECT_NE(shown.find("\rkestril: read 100.0 KB of 10.0 MB (1%), "), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rkestril: read 200.0 KB of 10.0 MB (2%), "), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(clear)) << shown;
  line.finish();  // the command's end clears nothing more
  EXPECT_EQ(shown.find(clear), shown.size() - clear.size());
}

// A copy that slows down as it goes (a LOAD whose alternate key has many
// duplicates): its end seems near at its first rate, so the line waits, and
// it comes once the rate of the last second shows the end is far.
TEST(Progress, LineComesOnceASlowingCopyShowsItsEndIsFar) {
  Load load(true);
  std::vector<std::optional<std::uint64_t>> looks = {0, 4'000'000, 8'000'000};
  for (std::uint64_t i = 1; i <= 70; ++i) looks.push_back(8'000'000 + i * 1000);
  load.platform.read_position_looks = looks;
  ProgressLine line(load.run);
  load.look(line, 3);
  EXPECT_EQ(load.platform.error_output, "");
  load.look(line, 70);  // 1.4 seconds or more, at 1000 bytes a look
  EXPECT_NE(load.platform.error_output.find(" of 10.0 MB (80%), "), std::string::npos)
      << load.platform.error_output;
}

TEST(Progress, LineGoesAtThePromptAndShowsNothingAfter) {
  Load load(true);
  load.platform.read_position_looks = {0, 100'000, 200'000, 300'000};
  ProgressLine line(load.run);
  load.look(line, 2);
  ASSERT_NE(load.platform.error_output, "");
  load.platform.command_waiting_for_console = true;
  load.look(line, 1);
  EXPECT_TRUE(load.platform.error_output.ends_with(clear));
  const std::size_t at_prompt = load.platform.error_output.size();
  load.platform.command_waiting_for_console = false;
  load.look(line, 2);
  EXPECT_EQ(load.platform.error_output.size(), at_prompt);
}

TEST(Progress, NothingWhenStandardErrorIsNoTerminal) {
  Load load(false);
  load.platform.read_position_looks = {0, 100'000, 200'000};
  ProgressLine line(load.run);
  load.look(line, 3);
  line.finish();
  EXPECT_FALSE(line.shows());
  EXPECT_EQ(load.platform.error_output, "");
}

TEST(Progress, DumpCountsRecordsOutOfTheIndexedFilesCount) {
  FakePlatform platform;
  platform.error_terminal = true;
  kestril::Run run{platform};
  move("DUMP", run.arg_run_mode.span());
  run.mode = RunMode::dump;
  move("dump.txt", run.arg_seq_path.span());
  ProgressLine line(run);
  for (const std::int64_t written : {0, 10, 1000, 2000}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    line.update(4242, written, 1'000'000);
  }
  EXPECT_NE(platform.error_output.find("\rkestril: 2000 of 1000000 records written (0%), "),
            std::string::npos)
      << platform.error_output;
  // All records written: the program's closing lines are next.
  line.update(4242, 1'000'000, 1'000'000);
  EXPECT_TRUE(platform.error_output.ends_with(clear));
}

}  // namespace
}  // namespace kestril
