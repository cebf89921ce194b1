// The processes a command leaves behind, ended and waited for, under a first
// process that never reaps: an orphan that has ended stays a zombie for
// good there, and the run must still end.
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

}  // namespace
}  // namespace kestril::testing
