// A platform held in memory for unit tests: files are a map of path to
// content, the environment a map of name to value, the console two strings.
// It records every path opened for input, every command run and, in one
// ordered log, the events whose order a run must keep. With `real_files`
// set, copylibs are opened on the real file system instead.
#pragma once

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "run/platform.hpp"
#include "run/system_platform.hpp"

namespace kestril::testing {

class FakePlatform final : public Platform {
 public:
  // Files that can be opened for input, by path.
  std::map<std::string, std::string> files;
  // Paths that open with this error number instead (EISDIR for a directory).
  std::map<std::string, int> open_errors;
  // Open files for input on the real file system, not from `files`.
  bool real_files = false;
  // The most bytes one read of an input file delivers, so that a line can
  // fall across the blocks the reader gets.
  std::size_t input_block_size = 5;
  std::map<std::string, std::string> environment;
  std::set<std::string> on_path;
  std::string output;
  std::string error_output;
  int flushes = 0;
  // Every path given to open_input, in order.
  std::vector<std::string> opened_for_input;
  // Files written, by path: their content as written so far.
  std::map<std::string, std::string> written;
  // When set, writes and closes of an output file fail with this error.
  int output_write_error = 0;
  std::vector<std::string> commands;
  int command_status = 0;
  // In the order they happened: "set NAME=VALUE", "unset NAME", "flush",
  // "open PATH" and "close PATH" of an output file, "run COMMAND".
  std::vector<std::string> events;

  std::optional<std::string> get_environment(const std::string& name) override {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  }
  void set_environment(const std::string& name, const std::string& value) override {
    events.push_back("set " + name + "=" + value);
    environment[name] = value;
  }
  void unset_environment(const std::string& name) override {
    events.push_back("unset " + name);
    environment.erase(name);
  }
  void write_output(std::string_view bytes) override { output.append(bytes); }
  void write_error(std::string_view bytes) override { error_output.append(bytes); }
  void flush_output() override {
    events.push_back("flush");
    ++flushes;
  }

  std::unique_ptr<InputFile> open_input(const std::string& path, int& error) override {
    opened_for_input.push_back(path);
    if (const auto failing = open_errors.find(path); failing != open_errors.end()) {
      error = failing->second;
      return nullptr;
    }
    if (real_files) return system_.open_input(path, error);
    const auto found = files.find(path);
    if (found == files.end()) {
      error = ENOENT;
      return nullptr;
    }
    return std::make_unique<MemoryInput>(found->second, input_block_size);
  }

  std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) override {
    events.push_back("open " + path);
    if (const auto failing = open_errors.find(path); failing != open_errors.end()) {
      error = failing->second;
      return nullptr;
    }
    written[path].clear();
    return std::make_unique<MemoryOutput>(written[path], output_write_error, events, path);
  }

  // Paths held in memory are one file when they are the same string.
  bool is_same_file(const std::string& first, const std::string& second) override {
    return first == second;
  }

  bool is_on_path(const std::string& name) override { return on_path.count(name) != 0; }

  int run_command(const std::string& command) override {
    events.push_back("run " + command);
    commands.push_back(command);
    return command_status;
  }

 private:
  class MemoryInput final : public InputFile {
   public:
    MemoryInput(std::string content, std::size_t block_size)
        : content_(std::move(content)), block_size_(block_size) {}
    long read(std::span<char> buffer) override {
      const std::size_t count = std::min({buffer.size(), block_size_, content_.size() - position_});
      content_.copy(buffer.data(), count, position_);
      position_ += count;
      return static_cast<long>(count);
    }
    int close() override { return 0; }

   private:
    std::string content_;
    std::size_t block_size_;
    std::size_t position_ = 0;
  };

  class MemoryOutput final : public OutputFile {
   public:
    MemoryOutput(std::string& content, int error, std::vector<std::string>& events,
                 std::string path)
        : content_(content), error_(error), events_(events), path_(std::move(path)) {}
    int write_line(std::string_view line) override {
      if (error_ != 0) return error_;
      content_.append(line);
      content_.push_back('\n');
      return 0;
    }
    int close() override {
      events_.push_back("close " + path_);
      return error_;
    }

   private:
    std::string& content_;
    int error_;
    std::vector<std::string>& events_;
    std::string path_;
  };

  SystemPlatform system_;
};

}  // namespace kestril::testing
