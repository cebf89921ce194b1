// The platform a run works on: environment, console, files and the command
// shell. The program uses the system's own (system_platform.hpp); tests put
// a recording one in its place where they need to see the calls.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestril {

// A file opened for input, read as bytes; what makes a line is the reader's
// business (copylib/reader.hpp).
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next bytes of the file into `buffer`. Returns how many were
  // read (at least 1), 0 at the end of the file, -1 on a failure.
  virtual long read(std::span<char> buffer) = 0;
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

  // True when both paths name one existing file.
  virtual bool is_same_file(const std::string& first, const std::string& second) = 0;

  // True when a regular file of that name that may be executed lies in one of
  // the directories of PATH.
  virtual bool is_on_path(const std::string& name) = 0;
  // Runs one command line through the command shell and waits for its end.
  // Returns its exit status; 128 + the signal number when a signal ended it;
  // 127 when the shell could not be started.
  virtual int run_command(const std::string& command) = 0;
};

}  // namespace kestril
