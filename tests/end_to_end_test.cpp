// Whole jobs through the real compiler: kestril writes the load/dump program,
// cobc compiles and runs it, and records move between a text file and a real
// indexed file. The generated program waits for a line at "Press any key to
// continue": every run is given one.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

// One 80-character customer record as the layout above lays it out.
std::string customer(const std::string& id, const std::string& name, const std::string& city,
                     const std::string& balance) {
  return padded(id, 6) + padded(name, 30) + padded(city, 20) + padded(balance, 9) +
         std::string(15, ' ');
}

std::string as_text_file(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& record : records) text += record + "\n";
  return text;
}

std::vector<std::string> in_key_order(std::vector<std::string> records) {
  std::sort(records.begin(), records.end());
  for (std::string& record : records) record = trimmed(record);
  return records;
}

// What the console shows for a job whose generated program copied `count`
// records: the banner, the program's lines, the end of job.
std::string job_output(const std::string& count, const std::string& verb, const std::string& path) {
  return banner() + count + " records " + verb + " " + padded(path) +
         "\n \nPress any key to continue\n" + end_of_job();
}

void write_copylibs(const TempDir& dir, const std::string& select = customer_select,
                    const std::string& layout = customer_layout_packed) {
  for (const auto& [name, content] : customer_copylibs(select, customer_fd, layout)) {
    dir.write(name, content);
  }
}

// The customer job in `dir`: `mode` from `read` to `written`.
Outcome run_job(const TempDir& dir, const std::string& mode, const std::string& read,
                const std::string& written) {
  return Job{.mode = mode, .seq_path = read, .isam_path = written}.through_binary(dir);
}

// LOADs `records`, written as cust.txt, into cust.dat.
void expect_loaded(const TempDir& dir, const std::vector<std::string>& records) {
  dir.write("cust.txt", as_text_file(records));
  const Outcome outcome = run_job(dir, "LOAD", "cust.txt", "cust.dat");
  const std::string count = std::to_string(records.size());
  EXPECT_EQ(outcome.out,
            job_output(std::string(7 - count.size(), '0') + count, "loaded to", "cust.dat"));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
}

// DUMPs cust.dat and expects `records` back in primary key order.
void expect_dumped_in_key_order(const TempDir& dir, const std::vector<std::string>& records) {
  const Outcome outcome = run_job(dir, "DUMP", "cust.dat", "dump.txt");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(records_of(dir.read("dump.txt")), in_key_order(records));
}

TEST(EndToEnd, LoadDumpAppendDumpKeepsEveryRecordInPrimaryKeyOrder) {
  TempDir dir;
  write_copylibs(dir);
  // Two customers share a name: the alternate key takes duplicates.
  const std::vector<std::string> loaded = {
      customer("C00300", "CHARLIE BROWN", "PARIS", "000010000"),
      customer("C00100", "ALICE SMITH", "LONDON", "000025050"),
      customer("C00400", "ALICE SMITH", "ROME", "000000005"),
      customer("C00200", "BOB JONES", "OSLO", "000999999"),
  };
  // Empty lines and lines of spaces are no records.
  dir.write("cust.txt", loaded[0] + "\n\n" + loaded[1] + "\n" + std::string(80, ' ') + "\n" +
                            loaded[2] + "\n" + loaded[3] + "\n\n");

  Outcome outcome = run_job(dir, "LOAD", "cust.txt", "cust.dat");
  EXPECT_EQ(outcome.out, job_output("0000004", "loaded to", "cust.dat"));
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;

  outcome = run_job(dir, "DUMP", "cust.dat", "first-dump.txt");
  EXPECT_EQ(outcome.out, job_output("0000004", "written to", "first-dump.txt"));
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(records_of(dir.read("first-dump.txt")), in_key_order(loaded));

  // APPEND adds to what is there; one new key sorts before all the others.
  const std::vector<std::string> appended = {
      customer("C00250", "DORA WHITE", "LIMA", "000000100"),
      customer("C00050", "ALICE SMITH", "BERN", "000000001"),
  };
  dir.write("more.txt", as_text_file(appended));
  outcome = run_job(dir, "APPEND", "more.txt", "cust.dat");
  EXPECT_EQ(outcome.out, job_output("0000002", "loaded to", "cust.dat"));
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;

  outcome = run_job(dir, "DUMP", "cust.dat", "second-dump.txt");
  EXPECT_EQ(outcome.out, job_output("0000006", "written to", "second-dump.txt"));
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  std::vector<std::string> all = loaded;
  all.insert(all.end(), appended.begin(), appended.end());
  EXPECT_EQ(records_of(dir.read("second-dump.txt")), in_key_order(all));

  // A DUMP whose indexed file does not open fails before it creates the text
  // file: given its files in LOAD's order it keeps both, and a missing
  // indexed file leaves an existing text file as it was.
  const std::string indexed = dir.read("cust.dat");
  const std::string dumped = dir.read("second-dump.txt");
  outcome = run_job(dir, "DUMP", "second-dump.txt", "cust.dat");
  EXPECT_NE(outcome.exit_status, 0);
  EXPECT_EQ(dir.read("cust.dat"), indexed);
  EXPECT_EQ(dir.read("second-dump.txt"), dumped);
  outcome = run_job(dir, "DUMP", "no-such.dat", "second-dump.txt");
  EXPECT_NE(outcome.exit_status, 0);
  EXPECT_EQ(dir.read("second-dump.txt"), dumped);
}

// A job of copylibs other than the customer's, whose generated source shows
// what the copylibs made of it. The source must compile: the LOAD and the
// DUMP of `records` through it are checked as well.
struct CopylibJob {
  const char* name;
  std::string select = customer_select;
  std::string layout = customer_layout_packed;
  std::vector<std::string> records;
  // The key lines of the generated SELECT; not checked when empty.
  std::vector<std::string> key_lines = {};
  // The layout copy under each generated record; not checked when empty.
  std::vector<std::string> layout_copy = {};
  // A file the LOAD must have made.
  std::string made = "";
};

void PrintTo(const CopylibJob& job, std::ostream* out) { *out << job.name; }

const std::string wide_item = "           05  CUST-NAME" + std::string(50, ' ') + "PIC X(30).";

const CopylibJob copylib_jobs[] = {
    // Sequence numbers in columns 1-6, comments marked in column 7, and a
    // program name in columns 73-80: only columns 8-72 may reach the source,
    // else the compile fails.
    {.name = "LayoutWithSequenceNumbersIsReducedToItsProgramText",
     .layout = "000100*  CUSTOMER MASTER RECORD                                          CUSTREC\n"
               "000200 01  CUSTOMER-RECORD.                                              CUSTREC\n"
               "000300     05  CUST-ID             PIC X(6).                             CUSTREC\n"
               "000400*    NAME AS PRINTED ON STATEMENTS                                 CUSTREC\n"
               "000500     05  CUST-NAME           PIC X(30).                            CUSTREC\n"
               "000600     05  CUST-CITY           PIC X(20).                            CUSTREC\n"
               "000700     05  CUST-BALANCE        PIC 9(7)V99.                          CUSTREC\n"
               "000800     05  FILLER              PIC X(15).                            CUSTREC\n",
     .records = {customer("C00002", "BOB JONES", "OSLO", "000000200"),
                 customer("C00001", "ALICE SMITH", "LONDON", "000000100")},
     .layout_copy = {"       *>  CUSTOMER MASTER RECORD",
                     "           05  CUST-ID             PIC X(6).",
                     "       *>    NAME AS PRINTED ON STATEMENTS",
                     "           05  CUST-NAME           PIC X(30).",
                     "           05  CUST-CITY           PIC X(20).",
                     "           05  CUST-BALANCE        PIC 9(7)V99.",
                     "           05  FILLER              PIC X(15)."}},
    // ALTERNATE KEY IS (RECORD left out) followed by WITH DUPLICATES: the
    // file gets its alternate key, which takes duplicates.
    {.name = "AlternateKeyWithoutRecordKeepsItsDuplicates",
     .select = "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
               "               ORGANIZATION IS INDEXED\n"
               "               ACCESS MODE IS DYNAMIC\n"
               "               RECORD KEY IS CUST-ID\n"
               "               ALTERNATE KEY IS CUST-NAME\n"
               "                   WITH DUPLICATES\n"
               "               FILE STATUS IS CUST-STATUS.\n",
     .records = {customer("C00002", "ALICE SMITH", "ROME", "1"),
                 customer("C00001", "ALICE SMITH", "OSLO", "2")},
     .key_lines = {"                  RECORD KEY IS CUST-ID OF ISAM-FILE",
                   "                  ALTERNATE KEY IS CUST-NAME OF ISAM-FILE",
                   "                  WITH DUPLICATES."},
     .made = "cust.dat.1"},  // the alternate key's own file
    // A layout whose clauses stand past column 72 only compiles in free
    // format. The clause stands in the source where the copylib had it, seven
    // columns on.
    {.name = "LayoutReachingPastColumn72IsCompiledInFreeFormat",
     .layout = "       01  CUSTOMER-RECORD.\n"
               "           05  CUST-ID             PIC X(6).\n" +
               wide_item +
               "\n"
               "           05  CUST-CITY           PIC X(20).\n"
               "           05  CUST-BALANCE        PIC 9(7)V99.\n"
               "           05  FILLER              PIC X(15).\n",
     .records = {customer("C00001", "ALICE SMITH", "LONDON", "1")},
     .layout_copy = {"                  05  CUST-ID             PIC X(6).", "       " + wide_item,
                     "                  05  CUST-CITY           PIC X(20).",
                     "                  05  CUST-BALANCE        PIC 9(7)V99.",
                     "                  05  FILLER              PIC X(15)."}},
    // An alternate key whose name is longer than 17 characters makes a key
    // line longer than one source line: it is continued, and the source
    // compiles.
    {.name = "LongAlternateKeyClauseIsContinuedAndTheJobWorks",
     .select = "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
               "               ORGANIZATION IS INDEXED\n"
               "               ACCESS MODE IS DYNAMIC\n"
               "               RECORD KEY IS CUST-ID\n"
               "               ALTERNATE RECORD KEY IS CUSTOMER-NAME-FOR-SEARCH\n"
               "                   WITH DUPLICATES.\n",
     .layout = "       01  CUSTOMER-RECORD.\n"
               "           05  CUST-ID                  PIC X(6).\n"
               "           05  CUSTOMER-NAME-FOR-SEARCH PIC X(30).\n"
               "           05  FILLER                   PIC X(44).\n",
     .records = {customer("C00002", "ALICE SMITH", "", ""),
                 customer("C00001", "ALICE SMITH", "", "")},
     .key_lines = {"                  RECORD KEY IS CUST-ID OF ISAM-FILE",
                   "                  ALTERNATE RECORD KEY IS CUSTOMER-NAME-FOR-SEARCH OF",
                   "                  ISAM-FILE", "                  WITH DUPLICATES."}},
};

class CopylibJobs : public ::testing::TestWithParam<CopylibJob> {};

TEST_P(CopylibJobs, GenerateCompileLoadAndDumpInKeyOrder) {
  const CopylibJob& job = GetParam();
  TempDir dir;
  write_copylibs(dir, job.select, job.layout);
  expect_loaded(dir, job.records);
  const std::string source = dir.read("KESTRILX.COB");
  if (!job.key_lines.empty()) {
    EXPECT_EQ(key_lines(source), job.key_lines);
  }
  if (!job.layout_copy.empty()) {
    EXPECT_EQ(layout_copy(source, GeneratedFile::seq_file), job.layout_copy);
    EXPECT_EQ(layout_copy(source, GeneratedFile::isam_file), job.layout_copy);
  }
  if (!job.made.empty()) {
    EXPECT_TRUE(dir.exists(job.made)) << job.made;
  }
  expect_dumped_in_key_order(dir, job.records);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, CopylibJobs, ::testing::ValuesIn(copylib_jobs),
                         [](const auto& info) { return std::string(info.param.name); });

// The run's exit status is the generated program's: its own 8 for a missing
// path, and the runtime's status when a file it opens is missing.
TEST(EndToEnd, GeneratedProgramsExitStatusBecomesTheRuns) {
  TempDir dir;
  write_copylibs(dir);

  // A blank indexed file argument exports no ISAM_PATH_NAME.
  Outcome outcome = run_job(dir, "DUMP", "", "dump.txt");
  EXPECT_EQ(outcome.out,
            banner() + " \nEnvironment variable ISAM_PATH_NAME missing!\n \n" + end_of_job());
  EXPECT_EQ(outcome.exit_status, 8);
  EXPECT_FALSE(dir.exists("dump.txt"));

  // The program kestril built, run by hand on the same files, ends the same way.
  auto status_by_hand = [&dir](const std::string& seq_path, const std::string& isam_path) {
    return run_shell(dir.path(), "./KESTRILX", "\n",
                     {{"SEQ_PATH_NAME", seq_path}, {"ISAM_PATH_NAME", isam_path}})
        .exit_status;
  };

  outcome = run_job(dir, "LOAD", "missing.txt", "cust.dat");
  EXPECT_EQ(outcome.out, banner() + end_of_job());
  EXPECT_NE(outcome.exit_status, 0);
  EXPECT_EQ(outcome.exit_status, status_by_hand("missing.txt", "cust.dat"));
  EXPECT_NE(outcome.err.find("SEQ-FILE"), std::string::npos) << outcome.err;
  EXPECT_FALSE(dir.exists("cust.dat"));

  // APPEND adds to an indexed file that exists; it creates none.
  dir.write("more.txt", customer("C00001", "ALICE SMITH", "LONDON", "1") + "\n");
  outcome = run_job(dir, "APPEND", "more.txt", "cust.dat");
  EXPECT_EQ(outcome.out, banner() + end_of_job());
  EXPECT_NE(outcome.exit_status, 0);
  EXPECT_EQ(outcome.exit_status, status_by_hand("more.txt", "cust.dat"));
  EXPECT_NE(outcome.err.find("ISAM-FILE"), std::string::npos) << outcome.err;
  EXPECT_FALSE(dir.exists("cust.dat"));
}

}  // namespace
}  // namespace kestril::testing
