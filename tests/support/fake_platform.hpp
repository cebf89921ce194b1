// A platform held in memory for unit tests: files are a map of path to
// content, the environment a map of name to value, the console two strings.
// It records every path opened and every command run, in order.
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run/platform.hpp"

namespace kestril::testing {

class FakePlatform final : public Platform {
 public:
  // Files that can be opened for input, by path.
  std::map<std::string, std::string> files;
  // Paths that open with this error number instead (EISDIR for a directory).
  std::map<std::string, int> open_errors;
  std::map<std::string, std::string> environment;
  std::set<std::string> on_path;
  std::string output;
  std::string error_output;
  // Every path given to open_input, in order.
  std::vector<std::string> opened_for_input;
  // Files written, by path: their content as written so far.
  std::map<std::string, std::string> written;
  // When set, writes and closes of an output file fail with this error.
  int output_write_error = 0;
  std::vector<std::string> commands;
  int command_status = 0;

  std::optional<std::string> get_environment(const std::string& name) override {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  }
  void set_environment(const std::string& name, const std::string& value) override {
    environment[name] = value;
  }
  void unset_environment(const std::string& name) override { environment.erase(name); }
  void write_output(std::string_view bytes) override { output.append(bytes); }
  void write_error(std::string_view bytes) override { error_output.append(bytes); }
  void flush_output() override { ++flushes; }
  int flushes = 0;

  std::unique_ptr<InputFile> open_input(const std::string& path, int& error) override {
    opened_for_input.push_back(path);
    if (const auto failing = open_errors.find(path); failing != open_errors.end()) {
      error = failing->second;
      return nullptr;
    }
    const auto found = files.find(path);
    if (found == files.end()) {
      error = ENOENT;
      return nullptr;
    }
    return std::make_unique<MemoryInput>(found->second);
  }

  std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) override {
    if (const auto failing = open_errors.find(path); failing != open_errors.end()) {
      error = failing->second;
      return nullptr;
    }
    written[path].clear();
    return std::make_unique<MemoryOutput>(written[path], output_write_error);
  }

  bool is_on_path(const std::string& name) override { return on_path.count(name) != 0; }

  int run_command(const std::string& command) override {
    commands.push_back(command);
    return command_status;
  }

 private:
  class MemoryInput final : public InputFile {
   public:
    explicit MemoryInput(std::string content) : content_(std::move(content)) {}
    ReadResult read_line(std::string& line, std::size_t keep) override {
      line.clear();
      bool any = false;
      while (position_ < content_.size()) {
        const char c = content_[position_++];
        if (c == '\n') return ReadResult::line;
        if (c == '\r') continue;
        any = true;
        if (line.size() < keep) line.push_back(c);
      }
      return any ? ReadResult::line : ReadResult::end_of_file;
    }
    int close() override { return 0; }

   private:
    std::string content_;
    std::size_t position_ = 0;
  };

  class MemoryOutput final : public OutputFile {
   public:
    MemoryOutput(std::string& content, int error) : content_(content), error_(error) {}
    int write_line(std::string_view line) override {
      if (error_ != 0) return error_;
      content_.append(line);
      content_.push_back('\n');
      return 0;
    }
    int close() override { return error_; }

   private:
    std::string& content_;
    int error_;
  };
};

}  // namespace kestril::testing
