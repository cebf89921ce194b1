/*
 * Answers questions about running processes from what Linux lists under /proc. process_tree()
 * takes one look at the parents of all processes and walks down from a root; the questions about
 * position, stopping and console input then go through that tree, while the one about a group goes
 * through all processes. Processes can end between any two steps, so a file that cannot be read
 * counts as no answer for that process and the search goes on.
 */
#include "run/open_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace kestril {
namespace {

// The numeric entries of a /proc directory: process ids, or descriptors.
std::vector<long> numeric_entries(const std::string& directory) {
  std::vector<long> numbers;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return numbers;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long number = std::strtol(entry->d_name, &end, 10);
    // Keeps a name only when it is a number to its last character, which leaves out ".", ".." and
    // names such as "self".
    if (end != entry->d_name && *end == '\0') numbers.push_back(number);
  }
  ::closedir(listing);
  return numbers;
}

// The state and the parent of `pid`, from /proc/PID/stat: the two fields
// after the command name's closing parenthesis (the name may hold spaces and
// parentheses itself).
struct ProcessStat {
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
};

std::optional<ProcessStat> stat_of(long pid) {
  const std::string stat = read_proc_file("/proc/" + std::to_string(pid) + "/stat");
  // The last parenthesis, not the first: in "12 (a) b) S 1 12" the name is "a) b" and the state is
  // S. A process that is gone reads as empty text and ends here too.
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string state;
  long parent = 0;
  long group = 0;
  if (!(fields >> state >> parent >> group)) return std::nullopt;
  return ProcessStat{state.front(), static_cast<pid_t>(parent), static_cast<pid_t>(group)};
}

// The "pos:" line of /proc/PID/fdinfo/FD.
std::optional<std::uint64_t> position_of(pid_t pid, long descriptor) {
  std::istringstream in(
      read_proc_file("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(descriptor)));
  for (std::string line; std::getline(in, line);) {
    // Skips the four characters of "pos:"; strtoull passes over the white space before the number.
    if (line.rfind("pos:", 0) == 0) return std::strtoull(line.c_str() + 4, nullptr, 10);
  }
  return std::nullopt;
}

}  // namespace

std::string read_proc_file(const std::string& path) {
  std::string text;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return text;
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(descriptor, block, sizeof block);
    // A signal that interrupts the read is no failure: the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

std::vector<pid_t> process_tree(pid_t root) {
  // Children by parent, since /proc/PID/stat names only a process's parent.
  std::multimap<pid_t, pid_t> children;
  for (const long pid : numeric_entries("/proc")) {
    if (const auto stat = stat_of(pid)) children.emplace(stat->parent, static_cast<pid_t>(pid));
  }
  std::vector<pid_t> tree;
  struct stat status {};
  if (::stat(("/proc/" + std::to_string(root)).c_str(), &status) != 0) return tree;
  tree.push_back(root);
  // The vector is both the result and the queue of processes still to expand: root 10 with
  // children 11 and 12, and 13 under 11, gives 10, 11, 12, 13. An index is used because push_back
  // may move the elements.
  for (std::size_t next = 0; next < tree.size(); ++next) {
    const auto [first, last] = children.equal_range(tree[next]);
    for (auto child = first; child != last; ++child) tree.push_back(child->second);
  }
  return tree;
}

std::optional<std::uint64_t> read_position_in_tree(pid_t root, const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return std::nullopt;
  std::optional<std::uint64_t> position;
  for (const pid_t pid : process_tree(root)) {
    const std::string descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (const long descriptor : numeric_entries(descriptors)) {
      struct stat opened {};
      // Following the descriptor's link and comparing device and inode finds the file under
      // whatever name it was opened.
      if (::stat((descriptors + "/" + std::to_string(descriptor)).c_str(), &opened) != 0 ||
          opened.st_dev != file.st_dev || opened.st_ino != file.st_ino) {
        continue;
      }
      if (const auto at = position_of(pid, descriptor)) {
        // The first position found is compared with 0 and so stands; later ones replace it only
        // when larger.
        position = std::max(position.value_or(0), *at);
      }
    }
  }
  return position;
}

bool any_stopped(pid_t root) {
  for (const pid_t pid : process_tree(root)) {
    const auto stat = stat_of(pid);
    // Upper case T is a stop by a signal; a stop under a tracer shows as a lower case t and does
    // not count.
    if (stat && stat->state == 'T') return true;
  }
  return false;
}

bool any_reading_standard_input(pid_t root) {
  // The line in /proc begins with the call's number and its first argument in hexadecimal. The
  // number comes from the system header because it differs between architectures, and the closing
  // space ends the match after descriptor 0.
  const std::string reading_descriptor_0 = std::to_string(SYS_read) + " 0x0 ";
  for (const pid_t pid : process_tree(root)) {
    const std::string call = read_proc_file("/proc/" + std::to_string(pid) + "/syscall");
    if (call.rfind(reading_descriptor_0, 0) == 0) return true;
  }
  return false;
}

bool any_alive_in_group(pid_t group) {
  // Looks at all processes, not at a tree: a member whose parent has ended gets a new parent and
  // would no longer be found below the old root.
  for (const long pid : numeric_entries("/proc")) {
    const auto stat = stat_of(pid);
    if (stat && stat->group == group && stat->state != 'Z' && stat->state != 'X') return true;
  }
  return false;
}

}  // namespace kestril
