// The platform a run works on: environment, console, files and the command
// shell. The program uses the system's own (system_platform.hpp); tests put
// a recording one in its place where they need to see the calls.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestril {

// How a read of one line ended.
enum class ReadResult { line, end_of_file, failure };

// A text file opened for input, read line by line.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next line (the bytes up to a line feed, or up to the end of the
  // file for a last line without one). Carriage returns are no part of a line:
  // they are dropped wherever they stand. Of the remaining bytes the first
  // `keep` go to `line`; the rest of the line is read and discarded.
  virtual ReadResult read_line(std::string& line, std::size_t keep) = 0;
  // Returns 0, or the system's error number.
  virtual int close() = 0;
};

// A text file created for output, written line by line.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes `line` and a line feed. Returns 0, or the system's error number.
  virtual int write_line(std::string_view line) = 0;
  // Returns 0, or the system's error number.
  virtual int close() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual std::optional<std::string> get_environment(const std::string& name) = 0;
  // Sets the variable for this process and every command started later.
  virtual void set_environment(const std::string& name, const std::string& value) = 0;
  virtual void unset_environment(const std::string& name) = 0;

  // Console: bytes exactly as given.
  virtual void write_output(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
  // Pushes every console byte written so far out to the console.
  virtual void flush_output() = 0;

  // Opens a file for input. A directory is not a file: its open fails with
  // EISDIR. On failure returns null and sets `error` to the error number.
  virtual std::unique_ptr<InputFile> open_input(const std::string& path, int& error) = 0;
  // Creates (or replaces) a file for output. On failure returns null and sets
  // `error` to the error number.
  virtual std::unique_ptr<OutputFile> open_output(const std::string& path, int& error) = 0;

  // True when both paths name one existing file. Paths are compared as
  // given unless the platform can see the files themselves.
  virtual bool is_same_file(const std::string& first, const std::string& second) {
    return first == second;
  }

  // True when a regular file of that name that may be executed lies in one of
  // the directories of PATH.
  virtual bool is_on_path(const std::string& name) = 0;
  // Runs one command line through the command shell and waits for its end.
  // Returns its exit status; 128 + the signal number when a signal ended it;
  // 127 when the shell could not be started.
  virtual int run_command(const std::string& command) = 0;
};

}  // namespace kestril
