// A platform held in memory for unit tests: files are a map of path to
// content, the environment a map of name to value, the console two strings.
// It records every path opened for input, every command run and, in one
// ordered log, the events whose order a run must keep. With `real_files`
// set, copylibs are opened on the real file system instead. Locks, whole-file
// operations on `files`, indexed files and followed files are held in
// memory too, and time is the fake clock's.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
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

// A platform that refuses every call, as a system without that part would
// answer it: no environment, no console, no files, no locks, no indexed
// files, no commands; syncs have nothing to write. Its clock stands still
// until a sleep moves it on, by exactly the time slept. A test's platform
// derives from it and answers the calls its test makes.
class RefusingPlatform : public Platform {
 public:
  // The fake clock's time.
  time_point clock_time{};

  std::optional<std::string> get_environment(const std::string&) override { return {}; }
  void set_environment(const std::string&, const std::string&) override {}
  void unset_environment(const std::string&) override {}

  void write_output(std::string_view) override {}
  void write_error(std::string_view) override {}
  void flush_output() override {}
  bool error_is_terminal() override { return false; }

  std::unique_ptr<InputFile> open_input(const std::string&, int& error) override {
    error = ENOENT;
    return nullptr;
  }
  std::unique_ptr<OutputFile> open_output(const std::string&, int& error) override {
    error = EACCES;
    return nullptr;
  }
  bool is_same_file(const std::string&, const std::string&) override { return false; }
  bool file_exists(const std::string&) override { return false; }
  bool is_regular_file(const std::string&) override { return false; }
  FileKind file_kind(const std::string& path, bool) override {
    return file_exists(path) ? FileKind::regular : FileKind::none;
  }
  std::string file_behind_links(const std::string& path) override { return path; }
  std::optional<std::uint64_t> file_size(const std::string&) override { return std::nullopt; }
  int rename_file(const std::string&, const std::string&) override { return ENOSYS; }
  int copy_file(const std::string&, const std::string&) override { return ENOSYS; }
  int remove_file(const std::string&) override { return ENOSYS; }
  int sync_to_disk(const std::string&) override { return 0; }
  int sync_directory_of(const std::string&) override { return 0; }
  int copy_permissions(const std::string&, const std::string&) override { return ENOSYS; }
  std::unique_ptr<FollowedFile> follow_file(const std::string&) override { return nullptr; }
  std::string make_temporary_directory() override { return ""; }
  void remove_temporary_directory(const std::string&) override {}

  std::unique_ptr<FileLock> lock_file(const std::string&, bool, int& error) override {
    error = ENOSYS;
    return nullptr;
  }
  std::unique_ptr<FileLock> lock_data_file(const std::string&, bool, bool, int& error) override {
    error = ENOSYS;
    return nullptr;
  }

  bool is_indexed_file(const std::string&) override { return false; }
  std::optional<std::int64_t> count_indexed_records(const std::string&) override {
    return std::nullopt;
  }
  std::optional<RecordsHolding> find_indexed_records_holding(const std::string&,
                                                             std::string_view) override {
    return std::nullopt;
  }
  std::optional<RecordsHolding> find_indexed_blank_records(const std::string&,
                                                           std::size_t) override {
    return std::nullopt;
  }
  std::optional<RecordsHolding> find_indexed_keys_elsewhere(const std::string&,
                                                            const KeyPlace&) override {
    return std::nullopt;
  }
  std::optional<RecordsHolding> find_index_entries_elsewhere(const std::string&,
                                                             const std::string&, std::size_t,
                                                             const KeyPlace&,
                                                             std::int64_t) override {
    return std::nullopt;
  }
  std::optional<IndexedFileSurvey> survey_indexed_file(const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> verify_indexed_file(const std::string&) override {
    return std::string("no database library to verify it with");
  }

  bool is_on_path(const std::string&) override { return false; }
  void hold_interrupts() override {}
  void release_interrupts() override {}
  CommandEnd run_command(const std::string&, const CommandWatcher&) override {
    return CommandEnd{.exit_status = 127};
  }
  int run_quietly(const std::string&) override { return 127; }

  std::optional<std::uint64_t> read_position(int, const std::string&) override {
    return std::nullopt;
  }
  bool waiting_for_console(int) override { return false; }

  time_point now() override { return clock_time; }
  void sleep_for(duration how_long) override { clock_time += how_long; }
};

class FakePlatform final : public RefusingPlatform {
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
  // "open PATH" and "close PATH" of an output file, "lock PATH", "lock and
  // wait PATH", "rename FROM TO", "copy FROM TO", "permissions FROM TO",
  // "remove PATH", "follow PATH", "hold interrupts", "release interrupts",
  // "run COMMAND".
  std::vector<std::string> events;
  // The signal the run gets while the command runs (0: none).
  int interrupt_during_command = 0;
  // How many times the watcher is called while the command runs, at most.
  int watcher_looks = 0;

  // Files whose lock another run holds until a run waits for it.
  std::set<std::string> locked_elsewhere;
  // Whole-file operations on these paths (as their first path) fail so.
  std::map<std::string, int> file_errors;
  // Records held by indexed files, by path.
  std::map<std::string, std::int64_t> indexed_records;
  // What each look at a followed file finds, in turn; the last one repeats.
  std::vector<std::optional<std::int64_t>> line_feed_looks;
  std::vector<std::optional<std::int64_t>> byte_looks;
  // Set once a followed file is told that NUL escapes its next byte.
  bool followed_with_nul_escapes = false;
  // Records held by indexed files once a command has run, by path.
  std::map<std::string, std::int64_t> indexed_records_after_command;
  // The records of indexed files that hold the bytes looked for, by path.
  std::map<std::string, RecordsHolding> records_holding;
  // Files that a command creates, by path, with their content.
  std::map<std::string, std::string> files_made_by_command;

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

  std::unique_ptr<FileLock> lock_file(const std::string& path, bool wait, int& error) override {
    events.push_back(std::string(wait ? "lock and wait " : "lock ") + path);
    if (locked_elsewhere.count(path) != 0) {
      if (!wait) {
        error = EWOULDBLOCK;
        return nullptr;
      }
      locked_elsewhere.erase(path);
    }
    return std::make_unique<FileLock>();
  }
  bool file_exists(const std::string& path) override { return files.count(path) != 0; }
  int rename_file(const std::string& from, const std::string& to) override {
    events.push_back("rename " + from + " " + to);
    if (const int error = failure_of(from); error != 0) return error;
    if (files.count(from) == 0) return ENOENT;
    files[to] = files[from];
    files.erase(from);
    return 0;
  }
  int copy_file(const std::string& from, const std::string& to) override {
    events.push_back("copy " + from + " " + to);
    if (const int error = failure_of(from); error != 0) return error;
    if (files.count(from) == 0) return ENOENT;
    if (files.count(to) != 0) return EEXIST;
    files[to] = files[from];
    return 0;
  }
  int copy_permissions(const std::string& from, const std::string& to) override {
    events.push_back("permissions " + from + " " + to);
    return failure_of(from);
  }
  int remove_file(const std::string& path) override {
    events.push_back("remove " + path);
    if (const int error = failure_of(path); error != 0) return error;
    return files.erase(path) != 0 ? 0 : ENOENT;
  }
  std::optional<std::int64_t> count_indexed_records(const std::string& path) override {
    const auto found = indexed_records.find(path);
    if (found == indexed_records.end()) return std::nullopt;
    return found->second;
  }
  bool is_indexed_file(const std::string& path) override {
    return indexed_records.count(path) != 0;
  }
  std::unique_ptr<FollowedFile> follow_file(const std::string& path) override {
    events.push_back("follow " + path);
    return std::make_unique<ScriptedFollowing>(line_feed_looks, byte_looks,
                                               followed_with_nul_escapes);
  }
  std::optional<RecordsHolding> find_indexed_records_holding(const std::string& path,
                                                             std::string_view) override {
    events.push_back("look into " + path);
    const auto found = records_holding.find(path);
    if (found == records_holding.end()) {
      if (indexed_records.count(path) == 0) return std::nullopt;
      return RecordsHolding{};
    }
    return found->second;
  }
  // No record of a fake indexed file is blank.
  std::optional<RecordsHolding> find_indexed_blank_records(const std::string& path,
                                                           std::size_t) override {
    if (indexed_records.count(path) == 0) return std::nullopt;
    return RecordsHolding{};
  }
  // Every record of a fake indexed file is filed under its key.
  std::optional<RecordsHolding> find_indexed_keys_elsewhere(const std::string& path,
                                                            const KeyPlace&) override {
    if (indexed_records.count(path) == 0) return std::nullopt;
    return RecordsHolding{};
  }
  std::optional<RecordsHolding> find_index_entries_elsewhere(const std::string& primary_path,
                                                             const std::string&, std::size_t,
                                                             const KeyPlace&,
                                                             std::int64_t) override {
    if (indexed_records.count(primary_path) == 0) return std::nullopt;
    return RecordsHolding{};
  }
  // A directory of the run's own: its files are the ones a command makes.
  std::string make_temporary_directory() override { return "/private"; }
  void remove_temporary_directory(const std::string&) override {}
  // The progress line's view of a command: standard error a terminal or not,
  // file sizes, and what each look at the command finds, in turn (the last
  // one repeated).
  bool error_terminal = false;
  // How long the command runs between two looks of the watcher, on the
  // fake clock.
  std::chrono::milliseconds watcher_interval{0};
  std::map<std::string, std::uint64_t> file_sizes;
  std::vector<std::optional<std::uint64_t>> read_position_looks;
  bool command_waiting_for_console = false;
  bool error_is_terminal() override { return error_terminal; }
  std::optional<std::uint64_t> file_size(const std::string& path) override {
    const auto found = file_sizes.find(path);
    if (found == file_sizes.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::uint64_t> read_position(int, const std::string&) override {
    if (read_position_looks.empty()) return std::nullopt;
    const auto found =
        read_position_looks[std::min(next_read_position_, read_position_looks.size() - 1)];
    ++next_read_position_;
    return found;
  }
  bool waiting_for_console(int) override { return command_waiting_for_console; }
  std::size_t next_read_position_ = 0;

  void hold_interrupts() override { events.push_back("hold interrupts"); }
  void release_interrupts() override { events.push_back("release interrupts"); }

  CommandEnd run_command(const std::string& command, const CommandWatcher& watcher) override {
    events.push_back("run " + command);
    commands.push_back(command);
    CommandEnd end{.exit_status = command_status, .interrupted_by = interrupt_during_command};
    for (int look = 0; watcher && look < watcher_looks && !end.stopped; ++look) {
      sleep_for(watcher_interval);
      if (watcher(4242)) {
        end.stopped = true;
        end.exit_status = 128 + 15;
      }
    }
    if (interrupt_during_command != 0) end.exit_status = 128 + interrupt_during_command;
    for (const auto& [path, records] : indexed_records_after_command) {
      indexed_records[path] = records;
    }
    for (const auto& [path, content] : files_made_by_command) files[path] = content;
    return end;
  }

 private:
  int failure_of(const std::string& path) const {
    const auto found = file_errors.find(path);
    return found == file_errors.end() ? 0 : found->second;
  }

  class ScriptedFollowing final : public FollowedFile {
   public:
    ScriptedFollowing(std::vector<std::optional<std::int64_t>> looks,
                      std::vector<std::optional<std::int64_t>> byte_looks, bool& nul_escapes)
        : looks_(std::move(looks)), byte_looks_(std::move(byte_looks)), nul_escapes_(nul_escapes) {}
    std::optional<std::int64_t> line_feeds() override { return next_look(looks_, next_); }
    std::optional<std::int64_t> bytes() override { return next_look(byte_looks_, next_byte_); }
    void take_nul_escapes() override { nul_escapes_ = true; }

   private:
    static std::optional<std::int64_t> next_look(
        const std::vector<std::optional<std::int64_t>>& looks, std::size_t& next) {
      if (looks.empty()) return std::nullopt;
      const auto found = looks[std::min(next, looks.size() - 1)];
      ++next;
      return found;
    }
    std::vector<std::optional<std::int64_t>> looks_;
    std::vector<std::optional<std::int64_t>> byte_looks_;
    bool& nul_escapes_;
    std::size_t next_ = 0;
    std::size_t next_byte_ = 0;
  };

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
