// What the GnuCOBOL runtime does with the text file of a job, as docs/generated-program.md
// tells it: records filled out to the layout on LOAD and lines it would cut
// refused, lines written without trailing spaces on DUMP unless
// COB_LS_FIXED=TRUE, and a LOAD given its files in DUMP's order refused. Every run goes through the
// real compiler.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/binary.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

// A record of 20 characters: an id of 6 and a name of 14.
void write_copylibs(const TempDir& dir) {
  dir.write("WSEL.cpy", indexed_select("W-FILE", "W-ID"));
  dir.write("WREC.cpy",
            "       01  W-RECORD.\n"
            "           05  W-ID                PIC X(6).\n"
            "           05  W-NAME              PIC X(14).\n");
}

Outcome run_job(const TempDir& dir, const std::string& mode, const std::string& read,
                const std::string& write, const std::map<std::string, std::string>& env = {}) {
  Job job = Job::of({mode, read, write}, {"WSEL", "NOFD", "WREC"});
  job.environment = env;
  return job.through_binary(dir);
}

// A LOAD fills a short record out with spaces and cuts only spaces off a
// long one: a line whose bytes past the record are not all spaces is
// refused, nothing loaded. A DUMP drops trailing spaces unless COB_LS_FIXED
// asks for fixed lines.
TEST(TextFile, LoadFillsRefusesLinesItWouldCutDumpTrimsUnlessFixed) {
  const TempDir dir;
  write_copylibs(dir);
  dir.write("long.txt",
            "000001Short\n"
            "000003This line is longer than the layout\n");
  const Outcome refused = run_job(dir, "LOAD", "long.txt", "w.dat");
  EXPECT_EQ(refused.exit_status, 44);
  EXPECT_EQ(refused.err,
            "kestril: LOAD not run: long.txt line 2 is longer than the record layout's first "
            "record (20 bytes), which each line is loaded as: the bytes after it would be lost, "
            "and they are not all spaces (the first such byte at byte offset 32). Mend the "
            "line, or widen the layout's first record; nothing was run, and w.dat was not "
            "touched\n");
  EXPECT_FALSE(dir.exists("w.dat"));

  dir.write("in.txt",
            "000001Short\n"
            "000002Exactly twenty\n"
            "000003This line is l      \n");

  const Outcome load = run_job(dir, "LOAD", "in.txt", "w.dat");
  ASSERT_EQ(load.exit_status, 0) << load.err;
  EXPECT_NE(load.out.find("0000003 records loaded to w.dat"), std::string::npos) << load.out;
  EXPECT_EQ(load.err, "");

  const Outcome dump = run_job(dir, "DUMP", "w.dat", "plain.txt");
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dir.read("plain.txt"),
            "000001Short\n"
            "000002Exactly twenty\n"
            "000003This line is l\n");

  const Outcome fixed = run_job(dir, "DUMP", "w.dat", "fixed.txt", {{"COB_LS_FIXED", "TRUE"}});
  ASSERT_EQ(fixed.exit_status, 0) << fixed.err;
  EXPECT_EQ(dir.read("fixed.txt"),
            "000001Short         \n"
            "000002Exactly twenty\n"
            "000003This line is l\n");
}

// A layout of two record descriptions, the first the shorter: the program
// loads and dumps each record through the first, so a line or a record
// longer than it would lose its tail. Both are refused before they run;
// with the longer description first the same records go through whole.
TEST(TextFile, FirstRecordShorterThanTheRecordsIsRefusedBothWays) {
  const TempDir dir;
  const std::string short_record =
      "           05  T-ID                PIC X(4).\n"
      "           05  T-NAME              PIC X(6).\n";
  const std::string long_record =
      "           05  T-ID2               PIC X(4).\n"
      "           05  T-MORE              PIC X(16).\n";
  dir.write("SSEL.cpy", indexed_select("T-FILE", "T-ID"));
  dir.write("SREC.cpy",
            "       01  T-SHORT.\n" + short_record + "       01  T-LONG.\n" + long_record);
  dir.write("LSEL.cpy", indexed_select("T-FILE", "T-ID2"));
  dir.write("LREC.cpy",
            "       01  T-LONG.\n" + long_record + "       01  T-SHORT.\n" + short_record);
  dir.write("in.txt", "AAAAshort1\nBBBBlonger-record-xx\n");

  const Outcome load =
      Job::of({"LOAD", "in.txt", "t.dat"}, {"SSEL", "NOFD", "SREC"}).through_binary(dir);
  EXPECT_EQ(load.exit_status, 44) << load.err;
  EXPECT_NE(load.err.find("kestril: LOAD not run: in.txt line 2 is longer than the record "
                          "layout's first record (10 bytes)"),
            std::string::npos)
      << load.err;
  EXPECT_FALSE(dir.exists("t.dat"));

  const Outcome whole =
      Job::of({"LOAD", "in.txt", "t.dat"}, {"LSEL", "NOFD", "LREC"}).through_binary(dir);
  ASSERT_EQ(whole.exit_status, 0) << whole.err;

  const Outcome dump =
      Job::of({"DUMP", "t.dat", "out.txt"}, {"SSEL", "NOFD", "SREC"}).through_binary(dir);
  EXPECT_EQ(dump.exit_status, 46) << dump.err;
  EXPECT_EQ(dump.err,
            "kestril: DUMP refused: t.dat holds records of up to 20 bytes, but the record "
            "layout's first record is 10 bytes: the DUMP writes each record from the first and "
            "would cut the longer ones. Put the longest record description first in the record "
            "layout copylib; nothing was run\n");
  EXPECT_FALSE(dir.exists("out.txt"));

  const Outcome back =
      Job::of({"DUMP", "t.dat", "out.txt"}, {"LSEL", "NOFD", "LREC"}).through_binary(dir);
  ASSERT_EQ(back.exit_status, 0) << back.err;
  EXPECT_EQ(dir.read("out.txt"), "AAAAshort1\nBBBBlonger-record-xx\n");
}

TEST(TextFile, LoadGivenItsFilesInDumpsOrder) {
  const TempDir dir;
  write_copylibs(dir);
  dir.write("in.txt", "000001Alpha\n000002Beta\n");
  ASSERT_EQ(run_job(dir, "LOAD", "in.txt", "w.dat").exit_status, 0);
  const std::string indexed = dir.read("w.dat");

  // The indexed file named first is not read as lines of its bytes: over
  // an existing text file, or a name that does not exist yet, the run is
  // refused and neither file changes.
  for (const char* second : {"in.txt", "dump.txt"}) {
    const Outcome swapped = run_job(dir, "LOAD", "w.dat", second);
    EXPECT_EQ(swapped.exit_status, 44) << second;
    EXPECT_EQ(swapped.err,
              "kestril: LOAD not run: w.dat is an indexed file, not a text file: a LOAD reads "
              "the text file named first into the indexed file named second. Give them in "
              "that order; nothing was run, and " +
                  std::string(second) + " was not touched\n")
        << second;
  }
  EXPECT_EQ(dir.read("in.txt"), "000001Alpha\n000002Beta\n");
  EXPECT_FALSE(dir.exists("dump.txt"));
  EXPECT_EQ(dir.read("w.dat"), indexed);
}

}  // namespace
}  // namespace kestril::testing
