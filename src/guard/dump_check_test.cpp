/*
 * Runs whole DUMP commands on a fake platform and compares the exit status and the text on
 * standard error with what the record counts call for. The tests script what the looks at the
 * growing text file find and, where it matters, how many of them the watcher takes, so that a
 * surplus is met either while the command runs or only by the check after it. They vary how
 * records are counted, whether the indexed file can be counted and what it holds afterwards.
 */
#include "guard/dump_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.hpp"
#include "generate/handoff.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A DUMP of cust.dat into dump.txt, handed off to the compiler.
struct Dump : testing::PreparedRun {
  Dump()
      : PreparedRun(testing::Job{.mode = "DUMP", .seq_path = "dump.txt", .isam_path = "cust.dat"}) {
  }
  // A reference to the prepared run's platform, not a copy, so what a test sets here is set on the
  // platform itself.
  FakePlatform& fake = platform;
};

TEST(DumpCheck, CountsOfTheTextFileAgainstTheIndexedFile) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> held;
    std::vector<std::optional<std::int64_t>> looks;
    int command_status;
    int return_code;
    std::string error_output;
    int watched = -1;  // looks the watcher takes; -1: all but the one after the end
  };
  const std::string mismatch = "; the record layout probably does not match the indexed file\n";
  const Case cases[] = {
      {"as many as held", 32, {0, 10, 32}, 0, 0, ""},
      {"one fewer",
       32,
       {0, 31},
       0,
       dump_count_status,
       "kestril: DUMP wrote 31 records to dump.txt but cust.dat holds 32 records; the record "
       "layout may not match the indexed file, or the disk holding dump.txt may have filled up. "
       "Check the free space and the record layout copylib\n"},
      {"one more, ended",
       32,
       {0, 33},
       0,
       dump_count_status,
       "kestril: DUMP wrote 33 records to dump.txt but cust.dat holds 32 records" + mismatch,
       1},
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
    // Without an entry the fake has no count to give, and the DUMP goes unchecked.
    if (c.held) dump.fake.indexed_records["cust.dat"] = *c.held;
    dump.fake.line_feed_looks = c.looks;
    // The watcher's share of the looks decides how a surplus ends. In the case with looks of 0 and
    // 33 and one look for the watcher, it sees only 0, and the check after the command finds 33:
    // dump_count_status. With 5 and 33 and two looks it meets the 33 itself: dump_stopped_status.
    dump.fake.watcher_looks = c.watched >= 0 ? c.watched : static_cast<int>(c.looks.size());
    // A command that fails by itself keeps its own status: 1 comes back, with no message, although
    // 0 of 32 records were seen.
    dump.fake.command_status = c.command_status;
    run_command_in_guards(
        dump.run, build_command(dump.run.args, dump.run.output, dump.run.platform), std::nullopt);
    EXPECT_EQ(dump.run.return_code, c.return_code) << c.name;
    EXPECT_EQ(dump.fake.error_output, c.error_output) << c.name;
  }
}

// A count that changed while the DUMP ran names another program as the
// cause, not the record layout, whichever way the text file's count went.
TEST(DumpCheck, AFileChangedWhileTheDumpRanIsNamedAsTheCause) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::int64_t>> looks;
    std::int64_t held_after;
    int return_code;
    std::string first_part;
  };
  const std::string changed =
      "; cust.dat holds {N} records now: another program changed it while the DUMP ran. Run the "
      "DUMP again while no other program writes the file\n";
  const Case cases[] = {
      {"fewer, records removed",
       {0, 30},
       30,
       dump_count_status,
       "kestril: DUMP wrote 30 records to dump.txt but cust.dat holds 32 records"},
      {"more, records added",
       {0, 33},
       36,
       dump_count_status,
       "kestril: DUMP wrote 33 records to dump.txt but cust.dat holds 32 records"},
      {"stopped, records added",
       {0, 33},
       40,
       dump_stopped_status,
       "kestril: DUMP stopped: dump.txt got 33 records, more than the 32 records cust.dat holds"},
  };
  for (const Case& c : cases) {
    Dump dump;
    dump.fake.indexed_records["cust.dat"] = 32;
    // The check counts the indexed file again after the command and gets this answer; its
    // difference from 32 is what moves the blame from the layout to another program.
    dump.fake.indexed_records_after_command["cust.dat"] = c.held_after;
    dump.fake.line_feed_looks = c.looks;
    // Two looks let the watcher meet the 33 and stop the DUMP; one look leaves the last count to
    // the check after the command.
    dump.fake.watcher_looks = c.return_code == dump_stopped_status ? 2 : 1;
    run_command_in_guards(
        dump.run, build_command(dump.run.args, dump.run.output, dump.run.platform), std::nullopt);
    std::string expected = changed;
    expected.replace(expected.find("{N}"), 3, std::to_string(c.held_after));
    EXPECT_EQ(dump.run.return_code, c.return_code) << c.name;
    EXPECT_EQ(dump.fake.error_output, c.first_part + expected) << c.name;
  }
}

// With --format=fixed the text file holds the indexed file's records times
// the record length, in bytes; the compiler's C translation gives the length.
TEST(DumpCheck, FixedRecordsAreCountedInBytes) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::int64_t>> looks;
    int watcher_looks;
    int return_code;
    std::string error_output;
  };
  // 32 records of 10 bytes make 320. 315 leaves a remainder of 5, so the last record is named as
  // cut short; 321 still divides into 32 whole records, so only a comparison in bytes can see that
  // it runs past.
  const Case cases[] = {
      {"whole", {0, 320}, 2, 0, ""},
      {"cut short",
       {0, 315},
       1,
       dump_count_status,
       "kestril: DUMP wrote 315 bytes to dump.txt but cust.dat holds 32 records of 10 bytes "
       "(320 bytes); its last record is cut short; the record layout may not match the indexed "
       "file, or the disk holding dump.txt may have filled up. Check the free space and the "
       "record layout copylib\n"},
      {"a byte past the count, stopped",
       {0, 321},
       2,
       dump_stopped_status,
       "kestril: DUMP stopped: dump.txt got 321 bytes, more than the 32 records of 10 bytes "
       "cust.dat holds; the record layout probably does not match the indexed file\n"},
  };
  for (const Case& c : cases) {
    Dump dump;
    dump.run.args.format = Format::fixed;
    // The equal minimum and maximum give records of one length, 10 bytes, which the expected
    // messages repeat.
    dump.fake.files_made_by_command["/private/KESTRILX.c"] =
        "  h_SEQ_FILE->record_min = 10;\n  h_SEQ_FILE->record_max = 10;\n";
    dump.fake.indexed_records["cust.dat"] = 32;
    dump.fake.byte_looks = c.looks;
    dump.fake.watcher_looks = c.watcher_looks;
    run_command_in_guards(
        dump.run, build_command(dump.run.args, dump.run.output, dump.run.platform), std::nullopt);
    EXPECT_EQ(dump.run.return_code, c.return_code) << c.name;
    EXPECT_EQ(dump.fake.error_output, c.error_output) << c.name;
    // The translation is a command of its own ahead of the DUMP's, as the record length has to be
    // known before the bytes can be checked.
    ASSERT_EQ(dump.fake.commands.size(), 2u) << c.name;
    EXPECT_EQ(dump.fake.commands[0], "cobc -C -o '/private/KESTRILX.c' KESTRILX.COB >/dev/null");
  }
}

// Under COB_LS_NULLS the runtime escapes a line feed inside a record with a
// NUL: the text file is followed so, and its records are not looked into.
TEST(DumpCheck, NulEscapesAreTakenWhereTheRuntimeWritesThem) {
  // FALSE, 0 and 2 are among the values that must leave the escapes off, so it is not enough that
  // the variable is set.
  for (const char* value : {"TRUE", "true", "Y", "1", "on", "FALSE", "0", "2", ""}) {
    Dump dump;
    dump.fake.environment["COB_LS_NULLS"] = value;
    dump.fake.indexed_records["cust.dat"] = 32;
    dump.fake.line_feed_looks = {32};
    run_command_in_guards(
        dump.run, build_command(dump.run.args, dump.run.output, dump.run.platform), std::nullopt);
    const std::string on = value;
    const bool escapes = on == "TRUE" || on == "true" || on == "Y" || on == "1" || on == "on";
    EXPECT_EQ(dump.fake.followed_with_nul_escapes, escapes) << value;
    // The fake logs a look into the records as an event, so a missing event shows that the look
    // was left out.
    const bool looked = std::find(dump.fake.events.begin(), dump.fake.events.end(),
                                  "look into cust.dat") != dump.fake.events.end();
    EXPECT_EQ(looked, !escapes) << value;
    EXPECT_EQ(dump.run.return_code, 0) << value;
  }
}

// On a terminal a DUMP shows the records written so far, out of the count
// where the indexed file can be counted, and without it where it cannot.
TEST(DumpCheck, ProgressOnATerminalWithAndWithoutTheCount) {
  for (const bool counted : {true, false}) {
    Dump dump;
    dump.fake.error_terminal = true;
    if (counted) dump.fake.indexed_records["cust.dat"] = 1'000'000;
    // The last look equals the count held, so the run still ends with status 0 after its progress
    // was shown.
    dump.fake.line_feed_looks = {0, 10, 1000, 2000, 1'000'000};
    dump.fake.watcher_looks = 5;
    dump.fake.watcher_interval = std::chrono::milliseconds(20);
    run_command_in_guards(
        dump.run, build_command(dump.run.args, dump.run.output, dump.run.platform), std::nullopt);
    // 2000 of 1000000 is 0.2 percent and is shown as 0%; what follows the comma is not compared.
    const std::string shown = counted ? "\rkestril: 2000 of 1000000 records written (0%), "
                                      : "\rkestril: 2000 records written, ";
    EXPECT_NE(dump.fake.error_output.find(shown), std::string::npos) << dump.fake.error_output;
    // A carriage return and the sequence that erases to the end of the line must come last, so
    // that no progress text stays on the terminal.
    EXPECT_TRUE(dump.fake.error_output.ends_with("\r\x1b[K")) << dump.fake.error_output;
    EXPECT_EQ(dump.run.return_code, 0);
  }
}

}  // namespace
}  // namespace kestril
