#include "run/system_platform.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "run/berkeley_db.hpp"
#include "run/open_files.hpp"
#include "run/system_command.hpp"

extern char** environ;

namespace kestril {
namespace {

class SystemInputFile final : public InputFile {
 public:
  explicit SystemInputFile(int descriptor) : descriptor_(descriptor) {}
  ~SystemInputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  long read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      return count < 0 ? -1 : static_cast<long>(count);
    }
  }

  int close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

class SystemOutputFile final : public OutputFile {
 public:
  explicit SystemOutputFile(int descriptor) : descriptor_(descriptor) {}
  ~SystemOutputFile() override {
    if (descriptor_ >= 0) close();
  }

  int write_line(std::string_view line) override {
    buffer_.append(line);
    buffer_.push_back('\n');
    return buffer_.size() >= buffer_limit ? flush() : 0;
  }

  int close() override {
    const int flush_error = flush();
    const int close_error = ::close(descriptor_) == 0 ? 0 : errno;
    descriptor_ = -1;
    return flush_error != 0 ? flush_error : close_error;
  }

 private:
  static constexpr std::size_t buffer_limit = 64 * 1024;

  int flush() {
    std::size_t written = 0;
    while (written < buffer_.size()) {
      const ssize_t count =
          ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        const int error = errno;
        buffer_.clear();
        return error;
      }
      written += static_cast<std::size_t>(count);
    }
    buffer_.clear();
    return 0;
  }

  int descriptor_;
  std::string buffer_;
};

class SystemFileLock final : public FileLock {
 public:
  explicit SystemFileLock(int descriptor) : descriptor_(descriptor) {}
  ~SystemFileLock() override { ::close(descriptor_); }

 private:
  int descriptor_;
};

bool same_file(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A lock through a lock file that exists only while it is held: the last
// holder removes it, while it holds the lock alone, so that a run that
// opened it and waits finds it gone and locks a new one.
class SystemDataLock final : public FileLock {
 public:
  SystemDataLock(int descriptor, std::string path)
      : descriptor_(descriptor), path_(std::move(path)) {}
  ~SystemDataLock() override {
    struct stat held {};
    struct stat named {};
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor_, &held) == 0 &&
        ::lstat(path_.c_str(), &named) == 0 && same_file(held, named)) {
      ::unlink(path_.c_str());
    }
    ::close(descriptor_);
  }

 private:
  int descriptor_;
  std::string path_;
};

class SystemFollowedFile final : public FollowedFile {
 public:
  explicit SystemFollowedFile(std::string path) : path_(std::move(path)) {
    existed_ = ::stat(path_.c_str(), &before_) == 0;
  }
  ~SystemFollowedFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  std::optional<std::int64_t> line_feeds() override {
    if (!settle()) return std::nullopt;
    for (;;) {
      const ssize_t count = ::pread(descriptor_, buffer_.data(), buffer_.size(), offset_);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return std::nullopt;
      if (count == 0) return line_feeds_;
      offset_ += count;
      if (nul_escapes_) {
        count_escaped_line_feeds(buffer_.data(), static_cast<std::size_t>(count));
        continue;
      }
      for (const char* at = buffer_.data();
           (at = static_cast<const char*>(std::memchr(at, '\n', buffer_.data() + count - at))) !=
           nullptr;
           ++at) {
        ++line_feeds_;
      }
    }
  }

  void take_nul_escapes() override { nul_escapes_ = true; }

  std::optional<std::int64_t> bytes() override {
    if (!settle()) return std::nullopt;
    struct stat held {};
    if (::fstat(descriptor_, &held) != 0) return std::nullopt;
    return static_cast<std::int64_t>(held.st_size);
  }

 private:
  // Has the file open as the writer's, once the writer has opened it: false
  // while it still holds what it held before the following began.
  bool settle() {
    struct stat named {};
    const bool exists = ::stat(path_.c_str(), &named) == 0;
    if (descriptor_ < 0) {
      if (!exists || !S_ISREG(named.st_mode)) return false;
      // Until the writer opens it, the file still holds what it held before.
      if (existed_ && same_file(named, before_) && named.st_size == before_.st_size &&
          named.st_mtim.tv_sec == before_.st_mtim.tv_sec &&
          named.st_mtim.tv_nsec == before_.st_mtim.tv_nsec) {
        return false;
      }
      if (!open_again()) return false;
    }
    struct stat held {};
    if (::fstat(descriptor_, &held) != 0) return false;
    // Replaced under its name, or emptied again: count from its start.
    if ((exists && !same_file(named, held)) || held.st_size < offset_) {
      ::close(descriptor_);
      if (!open_again()) return false;
    }
    return true;
  }

  // Line feeds among bytes in which a NUL makes the byte after it data; an
  // escape may end one read and its byte begin the next.
  void count_escaped_line_feeds(const char* at, std::size_t count) {
    for (const char* end = at + count; at != end; ++at) {
      if (escaped_) {
        escaped_ = false;
      } else if (*at == '\0') {
        escaped_ = true;
      } else if (*at == '\n') {
        ++line_feeds_;
      }
    }
  }

  bool open_again() {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    offset_ = 0;
    line_feeds_ = 0;
    escaped_ = false;
    return descriptor_ >= 0;
  }

  std::string path_;
  bool existed_ = false;
  struct stat before_ {};
  int descriptor_ = -1;
  off_t offset_ = 0;
  std::int64_t line_feeds_ = 0;
  bool nul_escapes_ = false;
  bool escaped_ = false;  // the last byte read was an escaping NUL
  std::vector<char> buffer_ = std::vector<char>(256 * 1024);
};

// Copies the bytes of one open file into another, through the kernel where
// it can.
int copy_bytes(int from, int to) {
  bool kernel_copy = true;
  std::vector<char> buffer;
  for (;;) {
    if (kernel_copy) {
      const ssize_t count = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
      if (count > 0) continue;
      if (count == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
      kernel_copy = false;
      buffer.resize(1 << 20);
    }
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    for (ssize_t written = 0; written < count;) {
      const ssize_t step = ::write(to, buffer.data() + written, count - written);
      if (step < 0 && errno == EINTR) continue;
      if (step < 0) return errno;
      written += step;
    }
  }
}

}  // namespace

std::optional<std::string> SystemPlatform::get_environment(const std::string& name) {
  // A name holding "=" names no variable (the system would match a prefix).
  if (name.empty() || name.find('=') != std::string::npos) return std::nullopt;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SystemPlatform::set_environment(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void SystemPlatform::unset_environment(const std::string& name) { ::unsetenv(name.c_str()); }

void SystemPlatform::write_output(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void SystemPlatform::write_error(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

void SystemPlatform::flush_output() { std::fflush(stdout); }

std::unique_ptr<InputFile> SystemPlatform::open_input(const std::string& path, int& error) {
  // Opened without waiting, so that a FIFO with no writer does not hold the
  // run at its open (it then reads as empty); reads wait as usual.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<SystemInputFile>(descriptor);
}

std::unique_ptr<OutputFile> SystemPlatform::open_output(const std::string& path, int& error) {
  // A FIFO with no reader fails the open (ENXIO) rather than hold the run.
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<SystemOutputFile>(descriptor);
}

bool SystemPlatform::is_same_file(const std::string& first, const std::string& second) {
  struct stat first_status {};
  struct stat second_status {};
  return ::stat(first.c_str(), &first_status) == 0 && ::stat(second.c_str(), &second_status) == 0 &&
         same_file(first_status, second_status);
}

bool SystemPlatform::is_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string_view directories(path);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = directories.find(':', start);
    const std::string_view directory =
        directories.substr(start, end == std::string_view::npos ? end : end - start);
    // An empty entry of PATH stands for the current directory.
    const std::string candidate =
        (directory.empty() ? std::string(".") : std::string(directory)) + "/" + name;
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

std::unique_ptr<FileLock> SystemPlatform::lock_file(const std::string& path, bool wait,
                                                    int& error) {
  for (;;) {
    // Without waiting at the open: a FIFO of that name must not hold the run.
    // Not closed on exec: the commands inherit the lock (see lock_data_file).
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK, 0666);
    if (descriptor < 0) {
      error = errno;
      return nullptr;
    }
    int result = 0;
    while ((result = ::flock(descriptor, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      error = errno;
      ::close(descriptor);
      return nullptr;
    }
    // The lock is on the file the name names now; one replaced while this
    // process waited is locked again.
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        same_file(held, named)) {
      return std::make_unique<SystemFileLock>(descriptor);
    }
    ::close(descriptor);
  }
}

std::unique_ptr<FileLock> SystemPlatform::lock_data_file(const std::string& path, bool shared,
                                                         bool wait, int& error) {
  for (;;) {
    // Not closed on exec: the commands this run starts inherit the lock, so
    // that a command that outlives a run killed by SIGKILL (whose files are
    // kept but not settled) holds off the next run until it ends.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (descriptor < 0) {
      error = errno;
      return nullptr;
    }
    struct stat held {};
    if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode)) {
      error = S_ISREG(held.st_mode) ? errno : EINVAL;
      ::close(descriptor);
      return nullptr;
    }
    int result = 0;
    while ((result = ::flock(descriptor, (shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB))) !=
               0 &&
           errno == EINTR) {
    }
    if (result != 0) {
      error = errno;
      ::close(descriptor);
      return nullptr;
    }
    // Removed or replaced by its last holder while this process waited: the
    // lock is taken again on the file the name names now.
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        same_file(held, named)) {
      return std::make_unique<SystemDataLock>(descriptor, path);
    }
    ::close(descriptor);
  }
}

FileKind SystemPlatform::file_kind(const std::string& path, bool follow_links) {
  struct stat status {};
  if ((follow_links ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0) {
    // A link whose target is missing names no file yet.
    return FileKind::none;
  }
  if (S_ISREG(status.st_mode)) return FileKind::regular;
  if (S_ISDIR(status.st_mode)) return FileKind::directory;
  if (S_ISFIFO(status.st_mode)) return FileKind::fifo;
  if (S_ISSOCK(status.st_mode)) return FileKind::socket;
  if (S_ISCHR(status.st_mode)) return FileKind::character_device;
  if (S_ISBLK(status.st_mode)) return FileKind::block_device;
  if (S_ISLNK(status.st_mode)) return FileKind::symbolic_link;
  return FileKind::other;
}

int SystemPlatform::sync_directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = ::fsync(descriptor) == 0 ? 0 : errno;
  ::close(descriptor);
  // A file system that cannot sync a directory has nothing more to write.
  return error == EINVAL || error == EROFS ? 0 : error;
}

bool SystemPlatform::file_exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::string SystemPlatform::file_behind_links(const std::string& path) {
  std::string file = path;
  // At most as many links as the system itself follows (ELOOP).
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::vector<char> target(PATH_MAX);
    const ssize_t length = ::readlink(file.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
    std::string next(target.data(), static_cast<std::size_t>(length));
    // A relative target is relative to the link's own directory.
    const std::size_t slash = file.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) next = file.substr(0, slash + 1) + next;
    file = next;
  }
  return file;
}

int SystemPlatform::rename_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SystemPlatform::copy_file(const std::string& from, const std::string& to) {
  const int source = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (source < 0) return errno;
  struct stat status {};
  if (::fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
    // Only a regular file is copied: a FIFO or a device has no bytes to keep.
    const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
    ::close(source);
    return error;
  }
  ::fcntl(source, F_SETFL, ::fcntl(source, F_GETFL) & ~O_NONBLOCK);
  const mode_t permissions = status.st_mode & 07777;
  const int copy = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
  if (copy < 0) {
    const int error = errno;
    ::close(source);
    return error;
  }
  int error = ::ioctl(copy, FICLONE, source) == 0 ? 0 : copy_bytes(source, copy);
  if (error == 0 && ::fchmod(copy, permissions) != 0) error = errno;
  // Put back over its file, the copy must read as the file did: its owner
  // where this process may give it, its times.
  if (error == 0) {
    (void)::fchown(copy, status.st_uid, status.st_gid);
    const timespec times[2] = {status.st_atim, status.st_mtim};
    if (::futimens(copy, times) != 0) error = errno;
  }
  if (error == 0 && ::fsync(copy) != 0) error = errno;
  if (::close(copy) != 0 && error == 0) error = errno;
  ::close(source);
  if (error != 0) ::unlink(to.c_str());
  return error;
}

int SystemPlatform::remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

std::optional<std::int64_t> SystemPlatform::count_indexed_records(const std::string& path) {
  return count_berkeley_db_records(path);
}

bool SystemPlatform::is_indexed_file(const std::string& path) { return is_berkeley_db_file(path); }

std::optional<RecordsHolding> SystemPlatform::find_indexed_records_holding(const std::string& path,
                                                                           std::string_view bytes) {
  return find_berkeley_db_records_holding(path, bytes);
}

std::optional<RecordsHolding> SystemPlatform::find_indexed_blank_records(
    const std::string& path, std::size_t record_length) {
  return find_berkeley_db_blank_records(path, record_length);
}

std::optional<RecordsHolding> SystemPlatform::find_indexed_keys_elsewhere(
    const std::string& path, const KeyPlace& place) {
  return find_berkeley_db_keys_elsewhere(path, place);
}

std::optional<RecordsHolding> SystemPlatform::find_index_entries_elsewhere(
    const std::string& primary_path, const std::string& index_path,
    std::size_t primary_key_length, const KeyPlace& place, std::int64_t every) {
  return find_berkeley_db_index_entries_elsewhere(primary_path, index_path, primary_key_length,
                                                  place, every);
}

namespace {

// Removes the directory `path` with the files in it.
void remove_directory_and_files(const std::string& path) {
  if (DIR* directory = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((path + "/" + name).c_str());
    }
    ::closedir(directory);
  }
  ::rmdir(path.c_str());
}

}  // namespace

std::unique_ptr<FollowedFile> SystemPlatform::follow_file(const std::string& path) {
  return std::make_unique<SystemFollowedFile>(path);
}

bool SystemPlatform::error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

std::optional<std::uint64_t> SystemPlatform::file_size(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::uint64_t> SystemPlatform::read_position(int process_group,
                                                           const std::string& path) {
  return read_position_in_tree(process_group, path);
}

bool SystemPlatform::waiting_for_console(int process_group) {
  return any_reading_standard_input(process_group);
}

void SystemPlatform::hold_interrupts() {
  if (interrupts_held_) return;
  const sigset_t signals = interrupt_signals();
  ::sigprocmask(SIG_BLOCK, &signals, &mask_before_hold_);
  interrupts_held_ = true;
}

void SystemPlatform::release_interrupts() {
  if (!interrupts_held_) return;
  interrupts_held_ = false;
  // An interrupt that ended a command ends this run by the same signal, as
  // it would have ended a command of the caller's own: one from the terminal
  // goes to this run's process group, where the terminal would have sent it
  // had the command not had the terminal (a calling script stops then).
  if (interrupt_to_pass_on_ != 0) {
    ::kill(interrupt_from_terminal_ ? 0 : ::getpid(), interrupt_to_pass_on_);
    interrupt_to_pass_on_ = 0;
  }
  ::sigprocmask(SIG_SETMASK, &mask_before_hold_, nullptr);
}

CommandEnd SystemPlatform::run_command(const std::string& command, const CommandWatcher& watcher) {
  // The command starts with the mask from before the interrupts were held.
  const ShellCommandEnd ended =
      run_shell_command(command, watcher, interrupts_held_ ? &mask_before_hold_ : nullptr, *this);
  interrupt_from_terminal_ = ended.interrupt_from_terminal;
  if (ended.end.interrupted_by != 0) interrupt_to_pass_on_ = ended.end.interrupted_by;
  return ended.end;
}

std::optional<IndexedFileSurvey> SystemPlatform::survey_indexed_file(const std::string& path) {
  return survey_berkeley_db(path);
}

std::optional<std::string> SystemPlatform::verify_indexed_file(const std::string& path) {
  return verify_berkeley_db(path);
}

int SystemPlatform::sync_to_disk(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = ::fsync(descriptor) == 0 ? 0 : errno;
  ::close(descriptor);
  return error;
}

int SystemPlatform::copy_permissions(const std::string& from, const std::string& to) {
  struct stat status {};
  if (::stat(from.c_str(), &status) != 0) return errno;
  return ::chmod(to.c_str(), status.st_mode & 07777) == 0 ? 0 : errno;
}

bool SystemPlatform::is_regular_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string SystemPlatform::make_temporary_directory() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string base = tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/tmp";
  // A short name, as a generated source's name must fit an argument field.
  if (base.size() > 40) base = "/tmp";
  std::string pattern = base + "/kestril-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void SystemPlatform::remove_temporary_directory(const std::string& path) {
  if (!path.empty()) remove_directory_and_files(path);
}

int SystemPlatform::run_quietly(const std::string& command) {
  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string line = command;
  char* arguments[] = {shell, dash_c, line.data(), nullptr};
  const pid_t child = ::fork();
  if (child == 0) {
    const int null_device = ::open("/dev/null", O_RDWR);
    if (null_device >= 0) {
      ::dup2(null_device, STDIN_FILENO);
      ::dup2(null_device, STDOUT_FILENO);
      ::dup2(null_device, STDERR_FILENO);
    }
    if (interrupts_held_) ::sigprocmask(SIG_SETMASK, &mask_before_hold_, nullptr);
    ::execve(shell, arguments, environ);
    ::_exit(127);
  }
  if (child < 0) return 127;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}

Clock::time_point SystemPlatform::now() { return std::chrono::steady_clock::now(); }

void SystemPlatform::sleep_for(duration how_long) { std::this_thread::sleep_for(how_long); }

}  // namespace kestril
