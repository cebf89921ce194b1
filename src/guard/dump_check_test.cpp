#include "guard/dump_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/handoff.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A DUMP of cust.dat into dump.txt, handed off to the compiler.
struct Dump {
  FakePlatform fake;
  Run run{fake};

  Dump() {
    move("DUMP", run.arg_run_mode.span());
    move("cust.dat", run.arg_isam_path.span());
    move("dump.txt", run.arg_seq_path.span());
    move("LINUX", run.os_name.span());
  }
};

TEST(DumpCheck, CountsOfTheTextFileAgainstTheIndexedFile) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> held;
    std::vector<std::optional<std::int64_t>> looks;
    int command_status;
    int return_code;
    std::string error_output;
  };
  const std::string mismatch = "; the record layout probably does not match the indexed file\n";
  const Case cases[] = {
      {"as many as held", 32, {0, 10, 32}, 0, 0, ""},
      {"one fewer",
       32,
       {0, 31},
       0,
       dump_count_status,
       "kestril: DUMP wrote 31 records to dump.txt but cust.dat holds 32 records" + mismatch},
      {"one more, stopped",
       32,
       {5, 33},
       0,
       dump_stopped_status,
       "kestril: DUMP stopped: dump.txt got 33 records, more than the 32 records cust.dat holds" +
           mismatch},
      {"failed on its own", 32, {0}, 1, 1, ""},
      {"not a Berkeley DB file", std::nullopt, {40}, 0, 0, ""},
      {"text file not seen written", 32, {std::nullopt}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Dump dump;
    if (c.held) dump.fake.indexed_records["cust.dat"] = *c.held;
    dump.fake.line_feed_looks = c.looks;
    dump.fake.watcher_looks = static_cast<int>(c.looks.size());
    dump.fake.command_status = c.command_status;
    hand_off(dump.run);
    EXPECT_EQ(dump.run.return_code, c.return_code) << c.name;
    EXPECT_EQ(dump.fake.error_output, c.error_output) << c.name;
  }
}

// On a terminal a DUMP shows the records written so far, out of the count
// where the indexed file can be counted, and without it where it cannot.
TEST(DumpCheck, ProgressOnATerminalWithAndWithoutTheCount) {
  for (const bool counted : {true, false}) {
    Dump dump;
    dump.fake.error_terminal = true;
    if (counted) dump.fake.indexed_records["cust.dat"] = 1'000'000;
    dump.fake.line_feed_looks = {0, 10, 1000, 2000, 1'000'000};
    dump.fake.watcher_looks = 5;
    dump.fake.watcher_interval = std::chrono::milliseconds(20);
    hand_off(dump.run);
    const std::string shown = counted ? "\rkestril: 2000 of 1000000 records written (0%), "
                                      : "\rkestril: 2000 records written, ";
    EXPECT_NE(dump.fake.error_output.find(shown), std::string::npos) << dump.fake.error_output;
    EXPECT_TRUE(dump.fake.error_output.ends_with("\r\x1b[K")) << dump.fake.error_output;
    EXPECT_EQ(dump.run.return_code, 0);
  }
}

}  // namespace
}  // namespace kestril
