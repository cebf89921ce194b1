#include "run/open_files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.hpp"

extern char** environ;

namespace kestril {
namespace {

using testing::TempDir;

// A shell whose subshell has read 1000 bytes of `path` on its standard
// input and then waits in a `sleep` that shares that input: the file is open
// two levels below the shell, at offset 1000.
pid_t start_reader(const std::string& path) {
  const std::string script =
      "(dd bs=1000 count=1 of=/dev/null 2>/dev/null; exec sleep 30) < '" + path + "'";
  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string line = script;
  char* arguments[] = {shell, dash_c, line.data(), nullptr};
  pid_t child = 0;
  EXPECT_EQ(::posix_spawn(&child, shell, nullptr, nullptr, arguments, environ), 0);
  return child;
}

void stop(pid_t root) {
  for (const pid_t pid : process_tree(root)) ::kill(pid, SIGKILL);
  ::waitpid(root, nullptr, 0);
}

TEST(OpenFiles, ReadPositionIsFoundBelowTheCommandsShell) {
  const TempDir dir;
  dir.write("data.txt", std::string(5000, 'x'));
  dir.write("other.txt", "y\n");
  const pid_t shell = start_reader((dir / "data.txt").string());
  std::optional<std::uint64_t> position;
  for (int i = 0; i < 100 && position != 1000u; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    position = read_position_in_tree(shell, (dir / "data.txt").string());
  }
  EXPECT_EQ(position, std::optional<std::uint64_t>(1000));
  EXPECT_GE(process_tree(shell).size(), 2u);
  EXPECT_EQ(process_tree(shell).front(), shell);
  EXPECT_EQ(read_position_in_tree(shell, (dir / "other.txt").string()), std::nullopt);
  EXPECT_EQ(read_position_in_tree(shell, (dir / "missing.txt").string()), std::nullopt);
  stop(shell);
  EXPECT_TRUE(process_tree(shell).empty());
}

// A read that fails after its open, as one of a process that has just
// ended does (ESRCH), or one of a directory (EISDIR), gives what was read.
TEST(OpenFiles, ReadThatFailsAfterTheOpenGivesWhatWasRead) {
  const TempDir dir;
  EXPECT_EQ(read_proc_file(dir.path().string()), "");
  EXPECT_EQ(read_proc_file((dir / "missing").string()), "");
  EXPECT_EQ(read_proc_file("/proc/self/stat").rfind(std::to_string(::getpid()) + " (", 0), 0u);
}

}  // namespace
}  // namespace kestril
