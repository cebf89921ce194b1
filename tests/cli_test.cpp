// The built kestril run as a user runs it: standard output byte for byte and
// the exit status, for the runs that end early, a generation-only run and a
// run that hands its source to a compiler on the same console.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"

namespace kestril::testing {
namespace {

void write_customer_copylibs(const TempDir& dir) {
  write_files(dir, customer_copylibs(customer_select_one_key, customer_fd_label_only,
                                     customer_layout_id_and_name));
}

struct EarlyStop {
  const char* name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;
  std::string expected_out;  // after the banner
};

const EarlyStop early_stops[] = {
    {"NoArguments", {}, {}, framed({"Error: first parameter MUST be 'LOAD' 'DUMP' OR 'APPEND'"})},
    {"BadRunMode",
     {"LOADS", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {},
     framed({"Error: first parameter MUST be 'LOAD' 'DUMP' OR 'APPEND'"})},
    // The name stands at its full 80 characters: a line of 111.
    {"CopylibNotFound",
     {"LOAD", "cust.txt", "cust.dat", "NOSUCHSEL", "CUSTFD", "CUSTREC"},
     {},
     framed({"Error: copylib file not found! " + padded("NOSUCHSEL"), "FILE-STATUS-CODE=35"})},
    {"SelectNotIndexed",
     {"LOAD", "cust.txt", "cust.dat", "SEQSEL", "CUSTFD", "CUSTREC"},
     {{"SEQSEL.cpy",
       "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
       "               ORGANIZATION IS LINE SEQUENTIAL.\n"}},
     framed({"Error: SELECT statement is not for indexed file!"})},
};

void PrintTo(const EarlyStop& c, std::ostream* out) { *out << c.name; }

class EarlyStopTest : public ::testing::TestWithParam<EarlyStop> {};

// Each shows the banner and the framed message only, and ends with status 8.
TEST_P(EarlyStopTest, BannerAndMessageOnly) {
  const EarlyStop& c = GetParam();
  TempDir dir;
  write_customer_copylibs(dir);
  for (const auto& [name, content] : c.files) dir.write(name, content);

  const Outcome outcome = run_kestril_binary(dir.path(), c.arguments);

  EXPECT_EQ(outcome.out, banner() + c.expected_out);
  EXPECT_EQ(outcome.exit_status, 8);
  EXPECT_TRUE(only_hints(outcome.err)) << outcome.err;
  EXPECT_FALSE(dir.exists("KESTRILX.COB"));
}

INSTANTIATE_TEST_SUITE_P(Cli, EarlyStopTest, ::testing::ValuesIn(early_stops),
                         [](const auto& info) { return std::string(info.param.name); });

// With an output name given, kestril writes that file, runs nothing and ends
// with status 0.
TEST(Cli, OutputNameGivenWritesThatFileAndRunsNothing) {
  TempDir dir;
  write_customer_copylibs(dir);
  // A COBC that leaves a mark shows whether anything was run.
  dir.write("bin/COBC", "#!/bin/sh\ntouch COBC-RAN\n");
  std::filesystem::permissions(dir / "bin/COBC", std::filesystem::perms::owner_all);

  const Outcome outcome = run_kestril_binary(
      dir.path(), {"LOAD", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC", "MYLOAD.COB"},
      "", {{"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}});

  EXPECT_EQ(outcome.out, banner() + "Cobol load/dump program file created: " +
                             padded("MYLOAD.COB") + "\n" + end_of_job());
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_TRUE(dir.read("MYLOAD.COB").starts_with("       IDENTIFICATION DIVISION.\n"));
  EXPECT_FALSE(dir.exists("KESTRILX.COB"));
  EXPECT_FALSE(dir.exists("COBC-RAN"));
  EXPECT_FALSE(dir.exists("cust.dat"));
}

// The compiler runs on kestril's own console: whether that console is a pipe
// or a file, its lines must stand between kestril's banner and end of job.
TEST(Cli, ChildLinesStandBetweenBannerAndEndOfJobOnAPipeAndInAFile) {
  TempDir dir;
  write_customer_copylibs(dir);
  dir.write("bin/COBC",
            "#!/bin/sh\n"
            "echo \"COBC $*\"\n"
            "echo \"SEQ_PATH_NAME=$SEQ_PATH_NAME ISAM_PATH_NAME=$ISAM_PATH_NAME\"\n"
            "exit 3\n");
  std::filesystem::permissions(dir / "bin/COBC", std::filesystem::perms::owner_all);
  const std::string kestril = shell_quote(KESTRIL_BINARY) +
                              " LOAD cust.txt cust.dat CUSTSEL CUSTFD CUSTREC; echo $? >status";
  const std::string expected_out = banner() +
                                   "COBC -xj KESTRILX.COB -T KESTRILX.LST\n"
                                   "SEQ_PATH_NAME=cust.txt ISAM_PATH_NAME=cust.dat\n" +
                                   end_of_job();
  const std::map<std::string, std::string> environment = {
      {"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}};

  for (const std::string console : {"pipe", "file"}) {
    SCOPED_TRACE(console);
    const std::string command = console == "pipe" ? "{ " + kestril + "; } | cat"
                                                  : "{ " + kestril + "; } >console; cat console";
    const Outcome outcome = run_shell(dir.path(), command, "", environment);
    EXPECT_EQ(outcome.out, expected_out);
    EXPECT_EQ(dir.read("status"), "3\n");
    EXPECT_TRUE(dir.exists("KESTRILX.COB"));
  }
}

}  // namespace
}  // namespace kestril::testing
