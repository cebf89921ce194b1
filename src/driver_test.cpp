/*
 * Drives whole runs on a FakePlatform and checks what a user and the generated program would see:
 * the output, the exit status, the exported paths and the files opened or written. Tests of the
 * result call run_kestril; those that also look at the run's fields use Observed, which calls
 * main_line itself. Arguments are taken, looked up and refused before a copylib is opened, so a
 * refused run can be told by its empty `opened_for_input`. An output name as the seventh argument
 * keeps a successful run from starting a command.
 */
#include "driver.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/console.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::banner;
using testing::end_of_job;
using testing::FakePlatform;
using testing::padded;
using testing::run_mode_error;

// The output after the banner when a parameter is refused. `position` is the place on the command
// line, not the field the argument ends in, which matters for a DUMP.
std::string long_error(int position) {
  return " \nError: parameter " + std::to_string(position) + " is longer than 80 characters!\n \n";
}

// Three copylibs that make a whole run, under the names CUSTSEL, CUSTFD and
// CUSTREC in the current directory.
void add_copylibs(FakePlatform& platform) {
  // The texts depend on each other: the SELECT and the FD name the same CUST-FILE, and the record
  // key CUST-ID is a field of the record. Several tests pass NOFD instead of CUSTFD, a name with
  // no file here, and their runs still succeed.
  platform.files["CUSTSEL"] =
      "           SELECT CUST-FILE ASSIGN TO 'CUST.DAT'\n"
      "               ORGANIZATION IS INDEXED\n"
      "               RECORD KEY IS CUST-ID\n";
  platform.files["CUSTFD"] = "       FD  CUST-FILE\n           LABEL RECORDS STANDARD.\n";
  platform.files["CUSTREC"] = "       01  CUST-REC.\n           05  CUST-ID PIC X(6).\n";
}

// Runs main_line on a fresh run, as run_kestril does, and keeps the run's
// fields for the test to look at.
struct Observed {
  FakePlatform platform;
  Run run{platform};
  int exit_status = -1;

  explicit Observed(std::vector<std::string> arguments) { run.arguments = std::move(arguments); }
  // Set up files and environment on `platform` before this call. Unlike run_kestril, it neither
  // closes files still open nor brings the status into eight bits.
  void start() {
    try {
      main_line(run);
      exit_status = run.return_code;
    } catch (const RunStop& stop) {
      exit_status = stop.exit_status;
    }
  }
};

TEST(RunDriver, NoArgumentsShowsBannerAndRunModeErrorOnly) {
  FakePlatform platform;
  // With no mode given the field stays blank and is refused in take_data_arguments, after the
  // banner and before initialize_copylibs, which is why nothing is opened.
  EXPECT_EQ(run_kestril(platform, {}), 8);
  EXPECT_EQ(platform.output, banner() + run_mode_error());
  EXPECT_TRUE(platform.opened_for_input.empty());
  EXPECT_TRUE(platform.written.empty());
  EXPECT_TRUE(platform.commands.empty());
}

// A successful run with an output name ends with the end of job and runs nothing.
TEST(RunDriver, OutputNameEndsWithEndOfJobAndRunsNothing) {
  FakePlatform platform;
  add_copylibs(platform);
  const int status = run_kestril(
      platform, {"load", "cust.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC", "OUT.COB"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform.output, banner() + "Cobol load/dump program file created: " +
                                 padded("OUT.COB") + "\n" + end_of_job());
  EXPECT_TRUE(platform.commands.empty());
  EXPECT_EQ(platform.written.count("OUT.COB"), 1u);
  // The paths are exported although no command runs: export_data_paths comes before the source is
  // written, with or without an output name.
  EXPECT_EQ(platform.environment["SEQ_PATH_NAME"], "cust.txt");
  EXPECT_EQ(platform.environment["ISAM_PATH_NAME"], "cust.dat");
}

// Without an output name, the command's status is the run's, after the end of job.
TEST(RunDriver, WithoutOutputNameTheCommandsStatusIsTheRuns) {
  FakePlatform platform;
  add_copylibs(platform);
  platform.command_status = 3;
  // Six arguments leave the output name blank, so the run starts its command and writes the source
  // under the name KESTRILX.COB. The status 3 goes through `return_code`; main_line still returns
  // normally, so the end of job is shown.
  const int status =
      run_kestril(platform, {"APPEND", "cust.txt", "cust.dat", "CUSTSEL", "NOFD", "CUSTREC"});
  EXPECT_EQ(status, 3);
  EXPECT_EQ(platform.commands.size(), 1u);
  EXPECT_EQ(platform.output, banner() + end_of_job());
  EXPECT_EQ(platform.written.count("KESTRILX.COB"), 1u);
}

struct RunModeCase {
  std::string given;
  bool accepted;
  std::string stored;  // ARG-RUN-MODE once upper-cased
};

// The run mode, in any letter case, is judged on its first eight characters.
TEST(RunDriver, RunModeInAnyCaseJudgedOnEightCharacters) {
  // The argument is moved into a field of eight characters before it is compared. "APPEND  extra"
  // is cut after its two spaces and becomes APPEND, while LOADXXXXX loses one letter and is still
  // no mode. APPENDED fits whole, so it is not taken for APPEND, and a leading space is not
  // removed.
  const RunModeCase cases[] = {
      {"LOAD", true, "LOAD    "},       {"load", true, "LOAD    "},
      {"Load", true, "LOAD    "},       {"dUmP", true, "DUMP    "},
      {"append", true, "APPEND  "},     {"APPEND  extra", true, "APPEND  "},
      {"LOADS", false, "LOADS   "},     {"APPENDED", false, "APPENDED"},
      {"LOADXXXXX", false, "LOADXXXX"}, {" LOAD", false, " LOAD   "},
      {"", false, "        "},          {"L0AD", false, "L0AD    "},
  };
  for (const RunModeCase& c : cases) {
    Observed observed({c.given, "cust.txt", "cust.dat", "CUSTSEL", "NOFD", "CUSTREC", "OUT.COB"});
    add_copylibs(observed.platform);
    observed.start();
    EXPECT_EQ(observed.run.args.arg_run_mode.view(), c.stored) << c.given;
    if (c.accepted) {
      EXPECT_EQ(observed.exit_status, 0) << c.given;
      EXPECT_TRUE(observed.platform.output.ends_with(end_of_job())) << c.given;
    } else {
      EXPECT_EQ(observed.exit_status, 8) << c.given;
      EXPECT_EQ(observed.platform.output, banner() + run_mode_error()) << c.given;
      EXPECT_TRUE(observed.platform.opened_for_input.empty()) << c.given;
    }
  }
}

TEST(RunDriver, ArgumentOneIsNeverLookedUpInTheEnvironment) {
  FakePlatform platform;
  platform.environment["MODE"] = "LOAD";
  // MODE is a set variable whose value would be a valid mode. take_run_mode does not call
  // resolve_from_environment, so the word itself is judged and refused.
  EXPECT_EQ(run_kestril(platform, {"MODE", "cust.txt", "cust.dat", "CUSTSEL", "NOFD", "CUSTREC"}),
            8);
  EXPECT_EQ(platform.output, banner() + run_mode_error());
}

struct ExchangeCase {
  std::string mode;
  std::string seq_path;
  std::string isam_path;
};

TEST(RunDriver, DumpExchangesArgumentsTwoAndThree) {
  // take_data_arguments fills the sequential path first and the indexed path second, then swaps
  // them for a DUMP. "Dump    x" shows that the swap rests on the mode as parsed, cut to eight
  // characters, not on the argument as typed.
  const ExchangeCase cases[] = {
      {"LOAD", "arg2", "arg3"}, {"APPEND", "arg2", "arg3"},    {"DUMP", "arg3", "arg2"},
      {"dump", "arg3", "arg2"}, {"Dump    x", "arg3", "arg2"},
  };
  for (const ExchangeCase& c : cases) {
    FakePlatform platform;
    add_copylibs(platform);
    EXPECT_EQ(run_kestril(platform, {c.mode, "arg2", "arg3", "CUSTSEL", "NOFD", "CUSTREC", "OUT"}),
              0)
        << c.mode;
    // The generated program reads the paths from these two variables.
    EXPECT_EQ(platform.environment["SEQ_PATH_NAME"], c.seq_path) << c.mode;
    EXPECT_EQ(platform.environment["ISAM_PATH_NAME"], c.isam_path) << c.mode;
  }
}

// Arguments naming set variables are replaced by their values.
TEST(RunDriver, ArgumentsNamingSetVariablesGetTheirValues) {
  // A variable that is blank, empty or not set leaves the argument as given, so BLANKVAR, EMPTYVAR
  // and UNSETVAR keep their names. No copylib exists, so the run stops in the search; its status
  // is not checked, as the fields are already filled by then.
  Observed observed({"DUMP", "ISAMVAR", "SEQVAR", "SELVAR", "BLANKVAR", "EMPTYVAR", "UNSETVAR"});
  observed.platform.environment = {
      {"ISAMVAR", "/data/cust.dat"},
      {"SEQVAR", "/data/cust.txt"},
      {"SELVAR", "sel dir/CUSTSEL "},
      {"BLANKVAR", "    "},
      {"EMPTYVAR", ""},
  };
  observed.start();
  const kestril::Run& run = observed.run;
  // DUMP: argument 2 names the indexed file, each after its own look-up.
  EXPECT_EQ(run.args.arg_isam_path.view(), padded("/data/cust.dat"));
  EXPECT_EQ(run.args.arg_seq_path.view(), padded("/data/cust.txt"));
  EXPECT_EQ(run.args.arg_select_copylib.view(), padded("sel dir/CUSTSEL"));
  EXPECT_EQ(run.args.arg_fd_copylib.view(), padded("BLANKVAR"));
  EXPECT_EQ(run.args.arg_record_copylib.view(), padded("EMPTYVAR"));
  EXPECT_EQ(run.args.arg_output_name.view(), padded("UNSETVAR"));
  // The search then looks for the value, not the variable's name.
  ASSERT_FALSE(observed.platform.opened_for_input.empty());
  EXPECT_EQ(observed.platform.opened_for_input.front(), "sel dir/CUSTSEL");
}

// Blank arguments stay blank, and missing ones end in the copylib search.
TEST(RunDriver, BlankAndMissingArguments) {
  // The sequential path is given as an empty string, the copylibs not at all. Neither is refused
  // as an argument: the run goes on to search for a blank SELECT name, and that ends it.
  Observed observed({"LOAD", "", "cust.dat"});
  observed.start();
  EXPECT_TRUE(is_blank(observed.run.args.arg_seq_path.view()));
  EXPECT_TRUE(is_blank(observed.run.args.arg_select_copylib.view()));
  EXPECT_EQ(observed.exit_status, 8);
  EXPECT_EQ(observed.platform.output, banner() + " \nError: copylib file not found! " + padded("") +
                                          "\nFILE-STATUS-CODE=35\n \n");
}

struct OsCase {
  const char* name;
  // Kept apart from an empty string: without a value the variable is not set at all, and both must
  // read as LINUX.
  std::optional<std::string> os;
  bool linux;
};

// The platform shows through the search: on LINUX "\" becomes "/" and
// lower-case extensions are tried too.
TEST(RunDriver, OsBlankOrUnsetIsLinuxAnythingElseIsNot) {
  const OsCase cases[] = {
      {"unset", std::nullopt, true},
      {"empty", "", true},
      {"spaces", "    ", true},
      {"LINUX", "LINUX", true},
      {"cut at 20 characters", "LINUX               X", true},
      {"Windows_NT", "Windows_NT", false},
      {"lower case", "linux", false},
      {"leading space", " LINUX", false},
  };
  for (const OsCase& c : cases) {
    Observed observed({"LOAD", "cust.txt", "cust.dat", "sub\\CUSTSEL", "NOFD", "CUSTREC"});
    if (c.os) observed.platform.environment["OS"] = *c.os;
    observed.start();
    const std::vector<std::string> first_place =
        c.linux ? std::vector<std::string>{"sub/CUSTSEL",     "sub/CUSTSEL.COB", "sub/CUSTSEL.CBL",
                                           "sub/CUSTSEL.CPY", "sub/CUSTSEL.cob", "sub/CUSTSEL.cbl",
                                           "sub/CUSTSEL.cpy"}
                : std::vector<std::string>{"sub\\CUSTSEL", "sub\\CUSTSEL.COB", "sub\\CUSTSEL.CBL",
                                           "sub\\CUSTSEL.CPY"};
    const auto& opened = observed.platform.opened_for_input;
    // No copylib is added, so the search goes through its three places: 21 opens on LINUX, 12
    // elsewhere. The size is asserted because the next check takes iterators up to the end of the
    // first place.
    ASSERT_EQ(opened.size(), 3 * first_place.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + first_place.size()),
              first_place)
        << c.name;
  }
}

struct LongArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  int position;  // 0: accepted
};

TEST(RunDriver, ArgumentsLongerThanEightyCharactersAreRefused) {
  const std::string x80(80, 'x');
  const std::string x81(81, 'x');
  const std::string xs = x80 + "   ";
  auto args = [](std::string mode, std::string a2, std::string a3, std::string a4, std::string a5,
                 std::string a6,
                 std::string a7) { return std::vector<std::string>{mode, a2, a3, a4, a5, a6, a7}; };
  // A refusal names the first parameter looked at, not the first on the command line: with two
  // long paths a DUMP reports 3, since the swapped sequential path came from argument 3. BOGUS
  // with a long parameter 6 reports 6, since the mode is refused after the look-ups. Trailing
  // spaces do not count, so `xs`, 83 characters long, passes as 80.
  const LongArgumentCase cases[] = {
      {"load, parameter 2", args("LOAD", x81, "i", "CUSTSEL", "NOFD", "CUSTREC", "OUT"), {}, 2},
      {"load, parameter 3", args("LOAD", "s", x81, "CUSTSEL", "NOFD", "CUSTREC", "OUT"), {}, 3},
      {"dump, parameter 2 is the indexed file",
       args("DUMP", x81, "s", "CUSTSEL", "NOFD", "CUSTREC", "OUT"),
       {},
       2},
      {"dump, parameter 3", args("DUMP", "i", x81, "CUSTSEL", "NOFD", "CUSTREC", "OUT"), {}, 3},
      {"dump, both: the sequential path is looked at first",
       args("DUMP", x81, x81, "CUSTSEL", "NOFD", "CUSTREC", "OUT"),
       {},
       3},
      {"parameter 4", args("LOAD", "s", "i", x81, "NOFD", "CUSTREC", "OUT"), {}, 4},
      {"parameter 5", args("LOAD", "s", "i", "CUSTSEL", x81, "CUSTREC", "OUT"), {}, 5},
      {"parameter 6", args("LOAD", "s", "i", "CUSTSEL", "NOFD", x81, "OUT"), {}, 6},
      {"parameter 7", args("LOAD", "s", "i", "CUSTSEL", "NOFD", "CUSTREC", x81), {}, 7},
      {"before the run-mode check", args("BOGUS", "s", "i", "CUSTSEL", "NOFD", x81, "OUT"), {}, 6},
      {"environment value",
       args("LOAD", "s", "i", "SELVAR", "NOFD", "CUSTREC", "OUT"),
       {{"SELVAR", x81}},
       4},
      {"environment value in dump",
       args("DUMP", "ISAMVAR", "s", "CUSTSEL", "NOFD", "CUSTREC", "OUT"),
       {{"ISAMVAR", x81}},
       2},
      {"exactly 80 accepted", args("LOAD", x80, x80, "CUSTSEL", "NOFD", "CUSTREC", "OUT"), {}, 0},
      {"trailing spaces not counted",
       args("LOAD", xs, xs, "CUSTSEL", "NOFD", "CUSTREC", "OUT"),
       {},
       0},
      {"environment value of 80 and trailing spaces",
       args("LOAD", "SEQVAR", "i", "CUSTSEL", "NOFD", "CUSTREC", "OUT"),
       {{"SEQVAR", xs}},
       0},
  };
  for (const LongArgumentCase& c : cases) {
    FakePlatform platform;
    add_copylibs(platform);
    for (const auto& [name, value] : c.environment) platform.environment[name] = value;
    const int status = run_kestril(platform, c.arguments);
    if (c.position == 0) {
      EXPECT_EQ(status, 0) << c.name;
      EXPECT_TRUE(platform.output.ends_with(end_of_job())) << c.name;
    } else {
      EXPECT_EQ(status, 8) << c.name;
      EXPECT_EQ(platform.output, banner() + long_error(c.position)) << c.name;
      EXPECT_TRUE(platform.opened_for_input.empty()) << c.name;
      EXPECT_TRUE(platform.written.empty()) << c.name;
    }
  }
}

TEST(RunDriver, EightyCharacterPathsReachTheGeneratedProgramWhole) {
  // A value that fills its field has no trailing space to mark its end, and the export must still
  // pass on exactly 80 characters. The two spaces after the value of ISAMVAR do not count towards
  // its length and must not reach the program.
  const std::string seq(80, 's');
  FakePlatform platform;
  add_copylibs(platform);
  platform.environment["ISAMVAR"] = std::string(80, 'i') + "  ";
  ASSERT_EQ(run_kestril(platform, {"LOAD", seq, "ISAMVAR", "CUSTSEL", "NOFD", "CUSTREC", "OUT"}),
            0);
  EXPECT_EQ(platform.environment["SEQ_PATH_NAME"], seq);
  EXPECT_EQ(platform.environment["ISAM_PATH_NAME"], std::string(80, 'i'));
}

}  // namespace
}  // namespace kestril
