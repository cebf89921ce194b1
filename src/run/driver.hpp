// The run from banner to end of job, and its two early endings.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.hpp"

namespace kestril {

inline constexpr std::string_view banner_line_1 = "KESTRIL Release 1.0 ";
inline constexpr std::string_view makers_notice =
    "Copies records between text files and indexed files.";

// Exit status of a run ended by an input/output failure on the generated source.
inline constexpr int file_error_status = 12;

// Runs kestril with `arguments` (those after the program's name) on
// `platform`; returns the exit status for the process.
int run_kestril(Platform& platform, std::vector<std::string> arguments);

// The whole run; ends by returning normally (end of job) or by RunStop.
void main_line(Run& run);

// Reads the copylib directories, then analyses the SELECT and FD copylibs and
// locates the record layout copylib.
void initialize_copylibs(Run& run);

// Display line: the operands one after another at their full widths, then a
// line end.
void display_line(Run& run, std::initializer_list<std::string_view> operands);

// Shows `lines` framed by lines holding a single space and ends the run with
// exit status 8.
[[noreturn]] void error_stop(Run& run, std::initializer_list<std::string_view> lines);

// Reacts to an input/output failure on the generated source: reports it on
// standard error and ends the run. `error` is the system's error number.
[[noreturn]] void file_error_handler(Run& run, int error);

// Read environment: the variable named by `name` without its trailing spaces,
// moved into `destination`, or spaces when it is not set.
void read_environment(Run& run, std::string_view name, std::span<char> destination);

}  // namespace kestril
