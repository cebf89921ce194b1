#include "guard/progress.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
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
    move("LOAD", run.args.arg_run_mode.span());
    run.args.mode = RunMode::load;
    move("cust.txt", run.args.arg_seq_path.span());
  }
  // Looks at the command `times` times, `apart` apart on the platform's
  // clock, as the watcher does.
  void look(ProgressLine& line, std::size_t times,
            std::chrono::milliseconds apart = std::chrono::milliseconds(20)) {
    for (std::size_t i = 0; i < times; ++i) {
      platform.sleep_for(apart);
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
  ProgressLine line(load.run.args, load.run.data, load.run.platform);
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
  ProgressLine line(load.run.args, load.run.data, load.run.platform);
  load.look(line, 3);
  EXPECT_EQ(load.platform.error_output, "");
  load.look(line, 70);  // 1.4 seconds, at 1000 bytes a look
  EXPECT_NE(load.platform.error_output.find(" of 10.0 MB (80%), "), std::string::npos)
      << load.platform.error_output;
}

// When the line is shown, taken away and shown again, look by look, for
// copies of a known pace: looks 100 ms apart at positions that grow, in
// turn, by each phase's bytes a look. After each look the line is shown
// (S) or not (.); ? where the rate is between two phases.
TEST(Progress, LineIsTakenAwayNearTheEndAndComesBackOnlyWhenItIsFarAgain) {
  struct Case {
    const char* copy;
    std::uint64_t size;
    std::vector<std::pair<int, std::uint64_t>> phases;  // looks, bytes a look
    std::string shown;
  };
  constexpr std::uint64_t mb = 1'000'000;
  const Case cases[] = {
      // 10 MB/s: shown from the second look (the first gives no rate) until
      // the end is less than half a second away.
      {"steady", 10 * mb, {{9, 1 * mb}}, ".SSSSS...."},
      // Taken away at 60 MB of 100 MB at 100 MB/s; at 10 MB/s the end is far
      // again: back once the last second's rate is the slow one alone.
      {"slowing", 100 * mb, {{6, 10 * mb}, {14, 1 * mb}}, ".SSSSS.??????????SSSS"},
      // At 22 MB/s the end is more than half a second away but less than
      // one: not near enough to take the line away, not far enough to bring
      // it back.
      {"slowing a little", 100 * mb, {{6, 10 * mb}, {14, 22 * mb / 10}}, ".SSSSS.??????????...."},
  };
  for (const Case& c : cases) {
    Load load(true);
    load.platform.file_sizes["cust.txt"] = c.size;
    std::uint64_t position = 0;
    load.platform.read_position_looks = {position};
    for (const auto& [looks, step] : c.phases) {
      for (int i = 0; i < looks; ++i) load.platform.read_position_looks.push_back(position += step);
    }
    ProgressLine line(load.run.args, load.run.data, load.run.platform);
    std::string shown;
    for (std::size_t i = 0; i < load.platform.read_position_looks.size(); ++i) {
      load.look(line, 1, std::chrono::milliseconds(100));
      shown += load.platform.error_output.ends_with("\x1b[K\r") ? 'S' : '.';
    }
    ASSERT_EQ(shown.size(), c.shown.size()) << c.copy;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (c.shown[i] != '?') {
        EXPECT_EQ(shown[i], c.shown[i]) << c.copy << ", look " << i << ": " << shown;
      }
    }
  }
}

TEST(Progress, LineGoesAtThePromptAndShowsNothingAfter) {
  Load load(true);
  load.platform.read_position_looks = {0, 100'000, 200'000, 300'000};
  ProgressLine line(load.run.args, load.run.data, load.run.platform);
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
  ProgressLine line(load.run.args, load.run.data, load.run.platform);
  load.look(line, 3);
  line.finish();
  EXPECT_FALSE(line.shows());
  EXPECT_EQ(load.platform.error_output, "");
}

TEST(Progress, DumpCountsRecordsOutOfTheIndexedFilesCount) {
  FakePlatform platform;
  platform.error_terminal = true;
  kestril::Run run{platform};
  move("DUMP", run.args.arg_run_mode.span());
  run.args.mode = RunMode::dump;
  move("dump.txt", run.args.arg_seq_path.span());
  ProgressLine line(run.args, run.data, run.platform);
  for (const std::int64_t written : {0, 10, 1000, 2000}) {
    platform.sleep_for(std::chrono::milliseconds(20));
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
