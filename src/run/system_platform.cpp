#include "run/system_platform.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<SystemInputFile>(descriptor);
}

std::unique_ptr<OutputFile> SystemPlatform::open_output(const std::string& path, int& error) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  return std::make_unique<SystemOutputFile>(descriptor);
}

bool SystemPlatform::is_same_file(const std::string& first, const std::string& second) {
  struct stat first_status {};
  struct stat second_status {};
  return ::stat(first.c_str(), &first_status) == 0 && ::stat(second.c_str(), &second_status) == 0 &&
         first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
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

int SystemPlatform::run_command(const std::string& command) {
  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string line = command;
  char* arguments[] = {shell, dash_c, line.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, shell, nullptr, nullptr, arguments, environ) != 0) return 127;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

}  // namespace kestril
