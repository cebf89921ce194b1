#include "generate/handoff.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A run ready for generation, as the analyses leave it, on LINUX without a
// COBC on the PATH.
struct Generation : testing::PreparedRun {
  Generation(std::string_view seq_path, std::string_view isam_path,
             std::string_view output_name = "")
      : PreparedRun(testing::Job{
            .seq_path = std::string(seq_path),
            .isam_path = std::string(isam_path),
            .record = "LAYOUT",
            .output_name = std::string(output_name),
            .files = {{"LAYOUT", "       01  REC.\n           05  REC-ID PIC X(6).\n"}}}) {
    // The search found the layout as named.
    run.copylib.record_layout_path = Field80("LAYOUT");
  }
};

const std::string fixed_cobc = "cobc -xj  KESTRILX.COB -T KESTRILX.LST";

// The source is locked before it is opened; interrupts wait for the command
// from before it starts until it has ended. The exports come before the source
// is opened, and the command after it is closed.
TEST(HandOff, ExportsBeforeOpenCommandAfterClose) {
  Generation generation("cust.txt", "cust.dat");
  write_and_hand_off(generation.run);
  const std::vector<std::string> expected = {"set SEQ_PATH_NAME=cust.txt",
                                             "set ISAM_PATH_NAME=cust.dat",
                                             "lock KESTRILX.COB",
                                             "open KESTRILX.COB",
                                             "close KESTRILX.COB",
                                             "hold interrupts",
                                             "flush",
                                             "run " + fixed_cobc,
                                             "release interrupts"};
  EXPECT_EQ(generation.platform.events, expected);
}

// The export happens also when no command is run. It exports the paths with
// only their trailing spaces removed, and unsets a variable for a blank path.
TEST(HandOff, ExportsTrimmedAndUnsetsForABlankPath) {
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
       {"set SEQ_PATH_NAME=my data/cust file.txt", "set ISAM_PATH_NAME= lead.dat", "lock OUT.COB",
        "open OUT.COB", "close OUT.COB"}},
      {"blank paths",
       "",
       "",
       {"unset SEQ_PATH_NAME", "unset ISAM_PATH_NAME", "lock OUT.COB", "open OUT.COB",
        "close OUT.COB"}},
  };
  for (const Case& c : cases) {
    Generation generation(c.seq_path, c.isam_path, "OUT.COB");
    generation.platform.environment["SEQ_PATH_NAME"] = "stale.txt";
    generation.platform.environment["ISAM_PATH_NAME"] = "stale.dat";
    write_and_hand_off(generation.run);
    EXPECT_EQ(generation.platform.events, c.events) << c.name;
    const auto& environment = generation.platform.environment;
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
    move(c.os_name, run.args.os_name.span());
    run.output.free_format_flag = c.free_format_flag;
    run_command_in_guards(run, build_command(run.args, run.output, run.platform), std::nullopt);
    EXPECT_EQ(platform.commands, std::vector<std::string>{c.command})
        << c.os_name << " COBC on PATH " << c.cobc_on_path << " flag '" << c.free_format_flag
        << "'";
    EXPECT_EQ(run.return_code, 3);
    EXPECT_EQ(platform.output, "");
  }
}

TEST(HandOff, OutputNameGivenShowsItAtFullWidthAndRunsNothing) {
  for (const char* name : {"OUT.COB", "KESTRILX.COB"}) {
    Generation generation("cust.txt", "cust.dat", name);
    generation.platform.command_status = 3;  // would become the return code if a command ran
    write_and_hand_off(generation.run);
    std::string shown(name);
    shown.resize(80, ' ');
    EXPECT_EQ(generation.platform.output, "Cobol load/dump program file created: " + shown + "\n")
        << name;
    EXPECT_TRUE(generation.platform.commands.empty()) << name;
    EXPECT_EQ(generation.run.return_code, 0) << name;
  }
}

}  // namespace
}  // namespace kestril
