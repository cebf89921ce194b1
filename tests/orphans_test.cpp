// The processes a command leaves behind: ended and waited for, under a
// first process that never reaps, where an orphan that has ended stays a
// zombie for good and the run must still end; and a command left running
// by a run that was killed, which keeps the next run out until it ends.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/binary.hpp"
#include "support/customer.hpp"

namespace kestril::testing {
namespace {

// Runs `command` through /bin/sh in `directory`, as the child of the first
// process of a process namespace of its own (with its own /proc), a first
// process that reaps nothing. Returns false when this system does not let a
// test make one; waits at most `seconds` for the file `done` to appear.
bool run_under_a_first_process_that_never_reaps(const std::string& directory,
                                                const std::string& command, const std::string& done,
                                                int seconds) {
  const pid_t outer = ::fork();
  if (outer == 0) {
    if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) ::_exit(77);
    const pid_t first = ::fork();
    if (first == 0) {
      if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("proc", "/proc", "proc", 0, nullptr) != 0 || ::chdir(directory.c_str()) != 0) {
        ::_exit(77);
      }
      if (::fork() == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      for (int tick = 0; tick < seconds * 20; ++tick) {
        if (::access(done.c_str(), F_OK) == 0) ::_exit(0);
        ::usleep(50'000);
      }
      ::_exit(1);
    }
    int status = 0;
    if (first < 0 || ::waitpid(first, &status, 0) != first) ::_exit(77);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }
  int status = 0;
  ::waitpid(outer, &status, 0);
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 77);
}

// A compiler of the test's own that leaves a process running in its group
// and ends with status 3: the run ends that process, which then stays a
// zombie, and goes on to put the indexed file back.
TEST(Orphans, ZombieLeftUnderAFirstProcessThatNeverReapsDoesNotHoldTheRun) {
  const TempDir dir;
  dir.write("CUSTSEL.cpy", customer_select_one_key);
  dir.write("CUSTREC.cpy", customer_layout_id);
  dir.write("cust.txt", "C00001\n");
  dir.write("cust.dat", "an earlier file of that name\n");
  dir.write("bin/cobc", "#!/bin/sh\nsleep 300 &\nexit 3\n");
  ASSERT_EQ(run_shell(dir.path(), "chmod +x bin/cobc").exit_status, 0);
  const std::string command = "PATH=\"$PWD/bin:$PATH\" " + shell_quote(KESTRIL_BINARY) +
                              " LOAD cust.txt cust.dat CUSTSEL NOFD CUSTREC >out 2>err "
                              "</dev/null; echo $? >status.tmp; mv status.tmp status";

  const auto started = std::chrono::steady_clock::now();
  if (!run_under_a_first_process_that_never_reaps(dir.path().string(), command, "status", 60)) {
    GTEST_SKIP() << "cannot make a process namespace here";
  }
  const auto took = std::chrono::steady_clock::now() - started;

  ASSERT_TRUE(dir.exists("status")) << dir.read("err");
  EXPECT_EQ(dir.read("status"), "3\n") << dir.read("err");
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_NE(dir.read("err").find("kestril: LOAD failed with status 3; cust.dat put back as it was "
                                 "before the run"),
            std::string::npos)
      << dir.read("err");
  EXPECT_EQ(dir.read("cust.dat"), "an earlier file of that name\n");
}

// A run killed by SIGKILL while its command runs cannot settle the indexed
// file, and the command goes on without it. The next run on that file, here
// from another directory, waits until the command has ended (the command
// holds the run's lock), then finds the file kept by the killed run in its
// way: it never works on the indexed file beside the command.
TEST(Orphans, CommandOfAKilledRunHoldsOffTheNextRunUntilItEnds) {
  const TempDir dir;
  dir.write("CUSTSEL.cpy", customer_select_one_key);
  dir.write("CUSTREC.cpy", customer_layout_id);
  dir.write("cust.txt", "C00001\n");
  dir.write("cust.dat", "an earlier file of that name\n");
  dir.write("elsewhere/.keep", "");
  // The translation kestril makes before the command goes to the real
  // compiler; the command itself runs for a while, marking its start and end.
  dir.write("bin/cobc",
            "#!/bin/sh\ncase \" $* \" in *\" -C \"*) exec \"$REAL_COBC\" \"$@\" ;; esac\n"
            ": >started\nsleep 3\n: >finished\n");
  ASSERT_EQ(run_shell(dir.path(), "chmod +x bin/cobc").exit_status, 0);
  const std::string kestril = shell_quote(KESTRIL_BINARY);
  const Outcome outcome = run_shell(
      dir.path(),
      "REAL_COBC=\"$(command -v cobc)\"; export REAL_COBC; PATH=\"$PWD/bin:$PATH\"\n" + kestril +
          " LOAD cust.txt cust.dat CUSTSEL NOFD CUSTREC >out1 2>err1 </dev/null & first=$!\n"
          "for i in $(seq 600); do [ -e started ] && break; sleep 0.05; done\n"
          "kill -KILL $first; wait $first\n"
          "cd elsewhere && " +
          kestril +
          " LOAD ../cust.txt ../cust.dat ../CUSTSEL NOFD ../CUSTREC >out2 2>err2 </dev/null\n"
          "echo $? >status2; [ -e ../finished ] && : >../finished-first\n");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  ASSERT_TRUE(dir.exists("started"));
  const std::string second = dir.read("elsewhere/err2");
  EXPECT_TRUE(dir.exists("finished-first")) << second;
  EXPECT_NE(second.find("waiting for another run"), std::string::npos) << second;
  EXPECT_EQ(dir.read("elsewhere/status2"), "42\n") << second;
  EXPECT_NE(second.find("cust.dat.kestril-kept is ../cust.dat as it was before a run that did "
                        "not end"),
            std::string::npos)
      << second;
  EXPECT_EQ(dir.read("cust.dat.kestril-kept"), "an earlier file of that name\n");
}

}  // namespace
}  // namespace kestril::testing
