// Ctrl-C at a terminal during a LOAD, as a user at a pseudo-terminal
// (script(1)) presses it while a calling bash script runs kestril: the run
// ends within 10 s with the indexed file put back, also when the command
// never ends by itself, and ends by the signal, so that the script stops
// where it would stop after any interrupted command.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "support/binary.hpp"

namespace kestril::testing {
namespace {

// The example's copylibs, big.dat loaded with its example records, and
// big.txt: 40,000 records whose 80 names each stand 500 times, a LOAD of
// some seconds.
void write_load(const TempDir& dir) {
  const std::string examples = std::string(KESTRIL_SOURCE_DIR) + "/examples/";
  for (const char* copylib : {"CUSTSEL.cpy", "CUSTFD.cpy", "CUSTREC.cpy"}) {
    dir.write(copylib, TempDir::read_file(examples + copylib));
  }
  dir.write("small.txt", TempDir::read_file(examples + "customers.txt"));
  std::string records;
  char record[96];
  for (int i = 0; i < 40'000; ++i) {
    std::snprintf(record, sizeof record, "%06d NAME-%06d%19s CITY%16s GB 20200101 %09d\n", i,
                  i % 80, "", "", i);
    records += record;
  }
  dir.write("big.txt", records);
}

struct Interrupted {
  std::string screen;
  double seconds = 0;  // from the Ctrl-C to the end of the script
  bool went_on = false;
};

// Runs job.sh under script(1), and types Ctrl-C once `ready` (a shell test)
// holds, a little after.
Interrupted press_ctrl_c(const TempDir& dir, const std::string& ready) {
  const std::string driver =
      "mkfifo keys; "
      "( exec 3>keys; for i in $(seq 1200); do " +
      ready +
      " && break; sleep 0.05; done; "
      "sleep 0.3; date +%s.%N >sent; printf '\\003' >&3; sleep 60 ) & feeder=$!; "
      "timeout 90 script -qfec 'bash job.sh' /dev/null <keys >screen; "
      "date +%s.%N >ended; kill $feeder";
  const Outcome outcome = run_shell(dir.path(), driver);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  Interrupted interrupted;
  interrupted.screen = dir.read("screen");
  interrupted.seconds = std::strtod(dir.read("ended").c_str(), nullptr) -
                        std::strtod(dir.read("sent").c_str(), nullptr);
  interrupted.went_on = dir.exists("went-on");
  return interrupted;
}

const std::string put_back =
    "kestril: LOAD interrupted by signal 2; big.dat put back as it was before the run";

// How a script that a user interrupts runs its LOAD of big.txt.
struct CtrlC {
  const char* name;
  // Lines of job.sh before kestril's.
  std::string job_prelude;
  // A compiler of the test's own, bin/cobc, put first on the PATH; none
  // when empty.
  std::string compiler;
  // The shell test that holds once the LOAD has got as far as the case needs.
  std::string ready;
};

void PrintTo(const CtrlC& c, std::ostream* out) { *out << c.name; }

const CtrlC ctrl_c_cases[] = {
    // Once the program has made its new big.dat, the old one kept aside.
    {.name = "CtrlCDuringALoadEndsTheRunAndTheCallingScript",
     .job_prelude = "ulimit -f 400000\n",
     .compiler = "",
     .ready = "[ -e big.dat.kestril-kept ] && [ -e big.dat ]"},
    // A command that takes no notice of the interrupt (as the runtime does
    // when its handler hangs in the database library): it is killed, the
    // file put back, all within 10 s. The command here is a compiler of the
    // test's own that ignores SIGINT and sleeps; it hands the translation
    // that kestril has made before the command (-C) to the real compiler.
    {.name = "CtrlCEndsACommandThatIgnoresIt",
     .job_prelude = "REAL_COBC=\"$(command -v cobc)\"; export REAL_COBC\n"
                    "PATH=\"$PWD/bin:$PATH\"\n",
     .compiler = "#!/bin/sh\ncase \" $* \" in *\" -C \"*) exec \"$REAL_COBC\" \"$@\" ;; esac\n"
                 "trap '' INT\n: >started\nsleep 300\n",
     .ready = "[ -e started ]"},
};

class Interrupt : public ::testing::TestWithParam<CtrlC> {};

TEST_P(Interrupt, PutsTheFileBackAndStopsTheScript) {
  const CtrlC& c = GetParam();
  const TempDir dir;
  write_load(dir);
  const std::string load = shell_quote(KESTRIL_BINARY) + " LOAD ";
  ASSERT_EQ(
      run_shell(dir.path(), load + "small.txt big.dat CUSTSEL CUSTFD CUSTREC", "\n").exit_status,
      0);
  const std::string before = dir.read("big.dat");
  if (!c.compiler.empty()) {
    dir.write("bin/cobc", c.compiler);
    ASSERT_EQ(run_shell(dir.path(), "chmod +x bin/cobc").exit_status, 0);
  }
  dir.write("job.sh", c.job_prelude + load +
                          "big.txt big.dat CUSTSEL CUSTFD CUSTREC\n"
                          "echo $? >went-on\n");

  const Interrupted interrupted = press_ctrl_c(dir, c.ready);

  EXPECT_NE(interrupted.screen.find(put_back), std::string::npos) << interrupted.screen;
  EXPECT_LT(interrupted.seconds, 10.0);
  EXPECT_FALSE(interrupted.went_on) << dir.read("went-on");
  EXPECT_EQ(dir.read("big.dat"), before);
  EXPECT_FALSE(dir.exists("big.dat.kestril-kept"));
}

INSTANTIATE_TEST_SUITE_P(Terminal, Interrupt, ::testing::ValuesIn(ctrl_c_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril::testing
