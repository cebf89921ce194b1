// Whole runs through the real compiler that other runs and signals would
// spoil: runs started together in one directory, a run interrupted while
// its LOAD is in flight, and a run in the background of a terminal. Each
// runs under a file size limit and a timeout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/source.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

// Runs started together wait in turn for the directory, and their timeout
// counts the waiting too.
const std::string limits = "ulimit -f 100000; timeout 300 ";

// Copylibs of a file keyed by `width` characters, its records `count` lines
// of that key and a name: each set of its own, named by `tag`.
void write_keyed_file(const TempDir& dir, const std::string& tag, int width, int count) {
  dir.write("SEL" + tag + ".cpy", "           SELECT F" + tag +
                                      " ASSIGN TO X\n"
                                      "               ORGANIZATION IS INDEXED\n"
                                      "               ACCESS MODE IS DYNAMIC\n"
                                      "               RECORD KEY IS K" +
                                      tag + ".\n");
  dir.write("REC" + tag + ".cpy", "       01  R.\n           05  K" + tag + " PIC X(" +
                                      std::to_string(width) + ").\n           05  N" + tag +
                                      " PIC X(20).\n");
  std::string text;
  for (int record = 1; record <= count; ++record) {
    std::string key = std::to_string(record);
    key.insert(0, static_cast<std::size_t>(width) - key.size(), '0');
    text += key + "NAME " + tag + " " + std::to_string(record) + "\n";
  }
  dir.write("in" + tag + ".txt", text);
}

std::string job(const std::string& mode, const std::string& read, const std::string& written,
                const std::string& tag) {
  return limits + shell_quote(KESTRIL_BINARY) + " " + mode + " " + read + " " + written + " SEL" +
         tag + " NOFD REC" + tag;
}

// Eight runs at once, each a LOAD and then a DUMP with its own copylibs and
// data: none reads another's generated source or program, and each gets
// back exactly its own records.
TEST(DataSafety, EightRunsInOneDirectoryGetTheirOwnRecords) {
  TempDir dir;
  std::string script;
  for (int run = 1; run <= 8; ++run) {
    const std::string tag = std::to_string(run);
    write_keyed_file(dir, tag, 3 + run, 10 * run);
    script += "( echo | " + job("LOAD", "in" + tag + ".txt", "d" + tag + ".dat", tag) + " >load" +
              tag + ".out 2>load" + tag + ".err; echo $? >load" + tag + ".status; echo | " +
              job("DUMP", "d" + tag + ".dat", "out" + tag + ".txt", tag) + " >dump" + tag +
              ".out 2>dump" + tag + ".err; echo $? >dump" + tag + ".status ) & ";
  }
  const Outcome outcome = run_shell(dir.path(), script + "wait");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;

  const std::string waiting =
      "kestril: waiting for another run in this directory to end (it holds KESTRILX.COB)";
  for (int run = 1; run <= 8; ++run) {
    const std::string tag = std::to_string(run);
    for (const std::string step : {"load", "dump"}) {
      EXPECT_EQ(dir.read(step + tag + ".status"), "0\n") << step << tag;
      // Nothing on standard error but, at most once, the waiting line.
      const std::string err = dir.read(step + tag + ".err");
      EXPECT_TRUE(err.empty() || err == waiting + "\n") << step << tag << ": " << err;
    }
    EXPECT_NE(dir.read("dump" + tag + ".out").find(" records written to out" + tag + ".txt"),
              std::string::npos);
    EXPECT_EQ(records_of(dir.read("out" + tag + ".txt")),
              split_lines(dir.read("in" + tag + ".txt")))
        << "run " << tag;
  }
}

// kestril itself sent SIGTERM while its LOAD waits at "Press any key to
// continue", every record written: the LOAD is undone, the program ended,
// and the run ends with 128 + 15.
TEST(DataSafety, LoadInterruptedBySigtermPutsTheIndexedFileBack) {
  TempDir dir;
  write_keyed_file(dir, "A", 6, 50);
  ASSERT_EQ(run_shell(dir.path(), job("LOAD", "inA.txt", "a.dat", "A"), "\n").exit_status, 0);
  const std::string before = dir.read("a.dat");
  write_keyed_file(dir, "A", 6, 2000);

  // The reply never comes: standard input is a pipe kept open and silent.
  const Outcome outcome = run_shell(
      dir.path(), "mkfifo reply; exec 3<>reply; " + job("LOAD", "inA.txt", "a.dat", "A") +
                      " <reply >load.out 2>load.err & kestril=$!; "
                      "for i in $(seq 300); do grep -q 'Press any key' load.out && break; "
                      "sleep 0.1; done; kill -TERM $kestril; wait $kestril; echo $? >load.status");

  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_NE(dir.read("load.out").find("0002000 records loaded to a.dat"), std::string::npos)
      << dir.read("load.out");
  EXPECT_EQ(dir.read("load.status"), "143\n");
  const std::vector<std::string> errors = split_lines(dir.read("load.err"));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(),
            "kestril: LOAD interrupted by signal 15; a.dat put back as it was before the run");
  EXPECT_EQ(dir.read("a.dat"), before);
  EXPECT_FALSE(dir.exists("a.dat.kestril-kept"));
  // No part of the command is left running in the directory.
  const Outcome left = run_shell(
      dir.path(),
      "for p in /proc/[0-9]*; do [ \"$(readlink $p/cwd)\" = \"$PWD\" ] && cat $p/comm; done");
  EXPECT_EQ(left.out.find("KESTRILX"), std::string::npos) << left.out;
  EXPECT_EQ(left.out.find("cobc"), std::string::npos) << left.out;
}

// A LOAD started in the background of a terminal (&) whose program asks for
// its reply stops as a background job does, and goes on to its end after
// fg, reading the reply from the terminal.
TEST(DataSafety, RunInTheBackgroundStopsForItsReplyAndEndsAfterFg) {
  TempDir dir;
  write_keyed_file(dir, "B", 6, 20);
  // Job control in a shell of its own on a terminal (script(1)); not under
  // timeout, which would take the run out of the shell's job.
  dir.write("job.sh", "set -m\nulimit -f 100000\n" + shell_quote(KESTRIL_BINARY) +
                          " LOAD inB.txt b.dat SELB NOFD RECB >load.out 2>load.err &\n"
                          "for i in $(seq 300); do [ -n \"$(jobs -s)\" ] && break; sleep 0.1; "
                          "done\n"
                          "jobs -s >stopped\n"
                          "fg >/dev/null\n"
                          "echo $? >load.status\n");
  const Outcome outcome =
      run_shell(dir.path(), "timeout 60 script -qfec 'bash job.sh' /dev/null", "\n");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_NE(dir.read("stopped").find("Stopped"), std::string::npos) << dir.read("stopped");
  EXPECT_EQ(dir.read("load.status"), "0\n") << dir.read("load.err");
  EXPECT_NE(dir.read("load.out").find("0000020 records loaded to b.dat"), std::string::npos)
      << dir.read("load.out");
  EXPECT_NE(dir.read("load.out").find("KESTRIL - End of job"), std::string::npos);
  EXPECT_FALSE(dir.exists("b.dat.kestril-kept"));
}

}  // namespace
}  // namespace kestril::testing
