/*
 * Builds the run's console lines and ends it by throwing RunStop: display_line and error_stop
 * write to standard output, while report, report_stop and file_error_handler write to standard
 * error.
 */
#include "run/stop.hpp"

#include <cstring>
#include <string>

#include "run/file_status.hpp"

namespace kestril {

void display_line(Console& console, std::initializer_list<std::string_view> operands) {
  std::string line;
  // Operands are not trimmed, so a fixed-width field keeps its trailing spaces.
  for (std::string_view operand : operands) line.append(operand);
  line.push_back('\n');
  console.write_output(line);
}

void error_stop(Console& console, std::initializer_list<std::string_view> lines) {
  display_line(console, {framing_line});
  for (std::string_view line : lines) display_line(console, {line});
  display_line(console, {framing_line});
  throw RunStop{error_stop_status};
}

void file_error_handler(Console& console, const GeneratedSource& output, int error) {
  // `error` is passed in rather than read from errno here, so calls made in between cannot change
  // it.
  const Text<2> status = file_status_for(error, OpenMode::output);
  report_stop(console,
              "file error on COBOL-FILE (" +
                  std::string(without_trailing_spaces(output.cobol_file_name.view())) +
                  "): status " + std::string(status.view()) + ", " + std::strerror(error),
              file_error_status);
}

void report(Console& console, std::string_view line) {
  // Without this flush, buffered output could appear after the message on a shared terminal.
  console.flush_output();
  console.write_error("kestril: " + std::string(line) + "\n");
}

void report_stop(Console& console, std::string_view line, int exit_status) {
  report(console, line);
  throw RunStop{exit_status};
}

}  // namespace kestril
