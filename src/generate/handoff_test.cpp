#include "generate/handoff.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "generate/program.hpp"
#include "run/stop.hpp"
#include "support/binary.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;
using testing::TempDir;

// A run ready for generation, as the analyses leave it, on LINUX without a
// COBC on the PATH.
struct Generation {
  FakePlatform fake;
  Run run{fake};

  Generation(std::string_view seq_path, std::string_view isam_path,
             std::string_view output_name = "") {
    move("LOAD", run.arg_run_mode.span());
    move(seq_path, run.arg_seq_path.span());
    move(isam_path, run.arg_isam_path.span());
    move(output_name, run.arg_output_name.span());
    move("LAYOUT", run.arg_record_copylib.span());
    move("LINUX", run.os_name.span());
    fake.files["LAYOUT"] = "       01  REC.\n           05  REC-ID PIC X(6).\n";
  }
};

const std::string fixed_cobc = "cobc -xj  KESTRILX.COB -T KESTRILX.LST";

TEST(HandOff, ExportsComeBeforeTheSourceIsOpenedAndTheCommandAfterItIsClosed) {
  Generation generation("cust.txt", "cust.dat");
  generate_program(generation.run);
  const std::vector<std::string> expected = {"set SEQ_PATH_NAME=cust.txt",
                                             "set ISAM_PATH_NAME=cust.dat",
                                             "open KESTRILX.COB",
                                             "close KESTRILX.COB",
                                             "flush",
                                             "run " + fixed_cobc};
  EXPECT_EQ(generation.fake.events, expected);
}

// The export happens also when no command is run.
TEST(HandOff, ExportsOnlyTrailingSpacesRemovedAndUnsetsForABlankPath) {
  struct Case {
    const char* name;
    const char* seq_path;
    const char* isam_path;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"spaces inside a path",
       "my data/cust file.txt",
       " lead.dat",
       {"set SEQ_PATH_NAME=my data/cust file.txt", "set ISAM_PATH_NAME= lead.dat", "open OUT.COB",
        "close OUT.COB"}},
      {"blank paths",
       "",
       "",
       {"unset SEQ_PATH_NAME", "unset ISAM_PATH_NAME", "open OUT.COB", "close OUT.COB"}},
  };
  for (const Case& c : cases) {
    Generation generation(c.seq_path, c.isam_path, "OUT.COB");
    generation.fake.environment["SEQ_PATH_NAME"] = "stale.txt";
    generation.fake.environment["ISAM_PATH_NAME"] = "stale.dat";
    generate_program(generation.run);
    EXPECT_EQ(generation.fake.events, c.events) << c.name;
    const auto& environment = generation.fake.environment;
    EXPECT_EQ(environment.count("SEQ_PATH_NAME"), *c.seq_path ? 1u : 0u) << c.name;
    EXPECT_EQ(environment.count("ISAM_PATH_NAME"), *c.isam_path ? 1u : 0u) << c.name;
  }
}

TEST(HandOff, CommandByFormatAndPlatform) {
  struct Case {
    const char* os_name;
    bool cobc_on_path;
    char free_format_flag;
    const char* command;
  };
  const Case cases[] = {
      {"LINUX", false, ' ', "cobc -xj  KESTRILX.COB -T KESTRILX.LST"},
      {"LINUX", false, 'Y', "cobc -xjF KESTRILX.COB -T KESTRILX.LST"},
      {"LINUX", true, ' ', "COBC -xj  KESTRILX.COB -T KESTRILX.LST"},
      {"LINUX", true, 'Y', "COBC -xjF KESTRILX.COB -T KESTRILX.LST"},
      {"Windows_NT", false, ' ', "COBC -xj  KESTRILX.COB -T KESTRILX.LST"},
      {"Windows_NT", false, 'Y', "COBC -xjF KESTRILX.COB -T KESTRILX.LST"},
      {"linux", false, ' ', "COBC -xj  KESTRILX.COB -T KESTRILX.LST"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    if (c.cobc_on_path) platform.on_path.insert("COBC");
    platform.command_status = 3;
    kestril::Run run(platform);
    move(c.os_name, run.os_name.span());
    run.free_format_flag = c.free_format_flag;
    hand_off(run);
    EXPECT_EQ(platform.commands, std::vector<std::string>{c.command})
        << c.os_name << " COBC on PATH " << c.cobc_on_path << " flag '" << c.free_format_flag
        << "'";
    EXPECT_EQ(run.return_code, 3);
    EXPECT_EQ(platform.output, "");
  }
}

TEST(HandOff, OutputNameGivenShowsItAtFullWidthAndRunsNothing) {
  for (const char* name : {"OUT.COB", "KESTRILX.COB"}) {
    FakePlatform platform;
    platform.command_status = 3;  // would become the return code if a command ran
    kestril::Run run(platform);
    move("LINUX", run.os_name.span());
    move(name, run.arg_output_name.span());
    hand_off(run);
    std::string shown(name);
    shown.resize(80, ' ');
    EXPECT_EQ(platform.output, "Cobol load/dump program file created: " + shown + "\n") << name;
    EXPECT_TRUE(platform.commands.empty()) << name;
    EXPECT_EQ(run.return_code, 0) << name;
  }
}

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
    {"WideLayoutSpacesInPathAndLowerCaseCompiler",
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

class RecordedCompiler : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedCompiler, GetsTheCommandAndEnvironmentAndItsStatusComesBack) {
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

INSTANTIATE_TEST_SUITE_P(Binary, RecordedCompiler, ::testing::ValuesIn(recorded_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
