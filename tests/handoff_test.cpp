// The hand-off to the compiler as the built binary does it: a recording
// compiler on the PATH sees the command, the exported paths and the finished
// source, and its exit status becomes the run's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary.hpp"

namespace kestril {
namespace {

using testing::TempDir;

// The hand-off as the user meets it: the built binary, the real shell, and a
// compiler stand-in first on the PATH that notes what it was given.
struct RecordedCase {
  const char* name;
  const char* compiler_name;  // the stand-in's file name
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  bool wide_layout;
  const char* compiler_end;  // the stand-in's last command
  int exit_status;
  // What the stand-in noted; empty when the shell did not find it.
  std::vector<std::string> record;
};

void PrintTo(const RecordedCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> fixed_arguments = {"argument [-xj]", "argument [KESTRILX.COB]",
                                                  "argument [-T]", "argument [KESTRILX.LST]"};
const std::vector<std::string> free_arguments = {"argument [-xjF]", "argument [KESTRILX.COB]",
                                                 "argument [-T]", "argument [KESTRILX.LST]"};

std::vector<std::string> noted(const std::vector<std::string>& arguments, const char* seq,
                               const char* isam) {
  std::vector<std::string> record = arguments;
  record.push_back(std::string("SEQ_PATH_NAME [") + seq + "]");
  record.push_back(std::string("ISAM_PATH_NAME [") + isam + "]");
  return record;
}

const RecordedCase recorded_cases[] = {
    {"LoadThroughASitesCobcWithItsStatus",
     "COBC",
     {"LOAD", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {},
     false,
     "exit 3",
     3,
     noted(fixed_arguments, "cust.txt", "cust.dat")},
    {"DumpExportsTheSwappedPaths",
     "COBC",
     {"DUMP", "cust.dat", "cust.txt", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {},
     false,
     "exit 0",
     0,
     noted(fixed_arguments, "cust.txt", "cust.dat")},
    // A wide layout, spaces in the path and a compiler named in lower case.
    {"SpacesInPathAndLowerCaseCobc",
     "cobc",
     {"APPEND", "my data/new cust.txt", "cust.dat", "CUSTSEL", "NOFD", "CUSTREC"},
     {},
     true,
     "exit 0",
     0,
     noted(free_arguments, "my data/new cust.txt", "cust.dat")},
    {"BlankPathLeavesTheVariableUnset",
     "COBC",
     {"LOAD", "", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {{"SEQ_PATH_NAME", "stale.txt"}},
     false,
     "exit 0",
     0,
     noted(fixed_arguments, "unset", "cust.dat")},
    {"CompilerEndedBySignal",
     "COBC",
     {"LOAD", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {},
     false,
     "kill -TERM $$",
     143,
     noted(fixed_arguments, "cust.txt", "cust.dat")},
    // The shell that kestril started is ended by the signal, not only the
    // compiler under it.
    {"ShellEndedBySignal",
     "COBC",
     {"LOAD", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {},
     false,
     "kill -TERM $PPID",
     143,
     noted(fixed_arguments, "cust.txt", "cust.dat")},
    // Outside LINUX the command is run as written, and the shell finds no COBC.
    {"WindowsRunsCobcAsWritten",
     "cobc",
     {"LOAD", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"},
     {{"OS", "Windows_NT"}},
     false,
     "exit 0",
     127,
     {}},
};

class Compiler : public ::testing::TestWithParam<RecordedCase> {};

// The compiler gets the command and environment, and its status comes back.
TEST_P(Compiler, RoundTrip) {
  const RecordedCase& c = GetParam();
  const TempDir work;
  const TempDir bin;
  work.write("CUSTSEL",
             "           SELECT CUST-FILE ASSIGN TO CUSTFILE\n"
             "               ORGANIZATION IS INDEXED\n"
             "               RECORD KEY IS CUST-ID\n");
  work.write("CUSTFD", "       FD  CUST-FILE.\n");
  std::string layout = "       01  CUST-REC.\n           05  CUST-ID PIC X(6).\n";
  if (c.wide_layout) layout += "           05  CUST-NAME" + std::string(55, ' ') + "PIC X(30).\n";
  work.write("CUSTREC", layout);

  const std::string record = (bin / "record").string();
  const std::string seen_source = (bin / "seen.cob").string();
  bin.write(c.compiler_name,
            "#!/bin/sh\n"
            "{\n"
            "  for argument in \"$@\"; do printf 'argument [%s]\\n' \"$argument\"; done\n"
            "  printf 'SEQ_PATH_NAME [%s]\\n' \"${SEQ_PATH_NAME-unset}\"\n"
            "  printf 'ISAM_PATH_NAME [%s]\\n' \"${ISAM_PATH_NAME-unset}\"\n"
            "} > " +
                testing::shell_quote(record) +
                "\n"
                "pwd -P > " +
                testing::shell_quote(record + ".directory") +
                "\n"
                "cp KESTRILX.COB " +
                testing::shell_quote(seen_source) + "\n" + c.compiler_end + "\n");
  std::filesystem::permissions(bin / c.compiler_name, std::filesystem::perms::owner_all);

  std::map<std::string, std::string> environment = c.environment;
  const char* path = std::getenv("PATH");
  environment["PATH"] = bin.path().string() + ":" + (path ? path : "/usr/bin:/bin");
  const testing::Outcome outcome =
      testing::run_kestril_binary(work.path(), c.arguments, "", environment);

  EXPECT_EQ(outcome.exit_status, c.exit_status) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.ends_with(" \nKESTRIL - End of job\n \n")) << outcome.out;
  if (c.record.empty()) {
    EXPECT_FALSE(std::filesystem::exists(record));
    return;
  }
  std::vector<std::string> lines;
  std::string line;
  std::istringstream recorded(TempDir::read_file(record));
  while (std::getline(recorded, line)) lines.push_back(line);
  EXPECT_EQ(lines, c.record);
  EXPECT_EQ(TempDir::read_file(record + ".directory"),
            std::filesystem::canonical(work.path()).string() + "\n");
  // The source was complete when the compiler was started.
  EXPECT_EQ(TempDir::read_file(seen_source), work.read("KESTRILX.COB"));
  EXPECT_NE(work.read("KESTRILX.COB").find("RECORD KEY IS CUST-ID OF ISAM-FILE."),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Binary, Compiler, ::testing::ValuesIn(recorded_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
