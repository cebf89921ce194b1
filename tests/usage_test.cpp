// kestril --help, -h and --version, run as a user would: the text alone on
// standard output and status 0; any other first argument is a run.
#include "run/usage.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generate/check_mode.hpp"
#include "guard/dump_check.hpp"
#include "guard/indexed_file_checks.hpp"
#include "guard/kept_files.hpp"
#include "guard/load_check.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"
#include "support/binary.hpp"
#include "support/console.hpp"

namespace kestril {
namespace {

using testing::banner;
using testing::run_kestril_binary;
using testing::run_mode_error;
using testing::TempDir;

struct InformationCase {
  std::vector<std::string> arguments;
  std::string expected_out;
};

TEST(Usage, HelpAndVersionAsFirstArgumentPrintTheirTextAlone) {
  const std::string usage(usage_text());
  const InformationCase cases[] = {
      {{"--help"}, usage},
      {{"-h"}, usage},
      {{"--version"}, "KESTRIL Release 1.0\n"},
      // Later arguments do not turn the request into a run.
      {{"--help", "LOAD", "a.txt", "a.dat", "SEL", "FD", "REC"}, usage},
      {{"--version", "--help"}, "KESTRIL Release 1.0\n"},
  };
  for (const InformationCase& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " with " + std::to_string(c.arguments.size()) + " args");
    const TempDir dir;
    const auto outcome = run_kestril_binary(dir.path(), c.arguments);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, c.expected_out);
    EXPECT_EQ(outcome.err, "");
    // Nothing is generated or compiled.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(Usage, OtherFirstArgumentsKeepTheRunModeRule) {
  for (const char* first : {"help", " --help", "-", "-1"}) {
    SCOPED_TRACE(std::string("first argument '") + first + "'");
    const TempDir dir;
    const auto outcome = run_kestril_binary(dir.path(), {first});
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_EQ(outcome.out, banner() + run_mode_error());
  }
}

// A word that looks like an option is one: an unknown one ends the run
// instead of being taken as the run mode.
TEST(Usage, UnknownOptionsAreRefused) {
  const char* near_misses[] = {"--HELP",    "-H", "-help", "--help=", "--help ",  "-h ",
                               "--Version", "-v", "-V",    "--",      "--LENIENT"};
  for (const char* first : near_misses) {
    SCOPED_TRACE(std::string("first argument '") + first + "'");
    const TempDir dir;
    const auto outcome = run_kestril_binary(dir.path(), {first, "LOAD"});
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_EQ(outcome.out, banner() + " \nError: unknown option " + first +
                               " (the options are --lenient and --format=WORD, before "
                               "'LOAD' 'DUMP' OR 'APPEND')\n \n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(Usage, HelpInAnotherPositionIsAnArgumentOfTheRun) {
  // --help as the file read: a run, which goes on to look for the blank
  // SELECT copylib name and stops there.
  const TempDir dir;
  const auto outcome = run_kestril_binary(dir.path(), {"LOAD", "--help"});
  EXPECT_EQ(outcome.exit_status, 8);
  EXPECT_EQ(outcome.out, banner() + " \nError: copylib file not found! " + std::string(80, ' ') +
                             "\nFILE-STATUS-CODE=35\n \n");
}

TEST(Usage, TextNamesWhatTheRunReadsWritesAndReturns) {
  const std::string usage(usage_text());
  for (const char* word : {"LOAD", "DUMP", "APPEND", "NOFD", "OS", "COBCPY", "COB_COPY_DIR",
                           "SEQ_PATH_NAME", "ISAM_PATH_NAME", "KESTRILX.COB", "KESTRILX.LST",
                           "KESTRILX ", "Press any key to continue", "127", "128+N"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  EXPECT_NE(usage.find("CHECK INDEXED-FILE"), std::string::npos);
  EXPECT_NE(usage.find("\n  8 "), std::string::npos);
  for (const int status :
       {file_error_status, dump_count_status, dump_stopped_status, kept_files_status,
        record_not_text_status, text_file_refused_status, load_check_status,
        file_check_refusal_status, check_failed_status, disk_full_status}) {
    EXPECT_NE(usage.find("\n  " + std::to_string(status) + " "), std::string::npos) << status;
  }
  EXPECT_NE(usage.find(kept_suffix), std::string::npos);
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace kestril
