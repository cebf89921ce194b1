// The two ways a run ends early, and the console line they are built on.
// Every layer may end the run through these; they know nothing above them.
#pragma once

#include <initializer_list>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Exit status of a run ended by an input/output failure on the generated source.
inline constexpr int file_error_status = 12;
// Exit status of a run ended by an error stop.
inline constexpr int error_stop_status = 8;

// Ends the run: thrown by the stops below, and by the hand-off for a run
// that was interrupted; caught once where the run started.
struct RunStop {
  int exit_status;
};

// A line holding a single space: the frame of an error stop's message.
inline constexpr std::string_view framing_line = " ";

// Display line: the operands one after another at their full widths, then a
// line end.
void display_line(Console& console, std::initializer_list<std::string_view> operands);
inline void display_line(Run& run, std::initializer_list<std::string_view> operands) {
  display_line(run.platform, operands);
}

// Shows `lines` framed by lines holding a single space and ends the run with
// error_stop_status.
[[noreturn]] void error_stop(Console& console, std::initializer_list<std::string_view> lines);
[[noreturn]] inline void error_stop(Run& run, std::initializer_list<std::string_view> lines) {
  error_stop(run.platform, lines);
}

// Reacts to an input/output failure on the generated source: reports it on
// standard error and ends the run. `error` is the system's error number.
[[noreturn]] void file_error_handler(Console& console, const GeneratedSource& output, int error);
[[noreturn]] inline void file_error_handler(Run& run, int error) {
  file_error_handler(run.platform, run.output, error);
}

// Writes "kestril: ", `line` and a line end to standard error, after what
// standard output holds so far: every line of kestril's own there (hints,
// notes, what the run did to the data files) goes out through it.
void report(Console& console, std::string_view line);
inline void report(Run& run, std::string_view line) { report(run.platform, line); }

// Reports `line` and ends the run with `exit_status`: the ending of a run
// whose generated source or data files failed it.
[[noreturn]] void report_stop(Console& console, std::string_view line, int exit_status);
[[noreturn]] inline void report_stop(Run& run, std::string_view line, int exit_status) {
  report_stop(run.platform, line, exit_status);
}

}  // namespace kestril
