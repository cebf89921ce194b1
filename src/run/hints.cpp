/*
 * Explains on standard error why a run went wrong. One path shows the try-help line when the first
 * argument gave no run mode. The other serves a copylib that was not found: it names the arguments
 * left out, then lists the paths tried, grouped by place. It works from the trials recorded in the
 * copylib reading, so the search must have ended before it is called.
 */
#include "run/hints.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {
namespace {

// Arguments 2 to 6 are needed by every run; argument 7 is optional.
constexpr std::size_t needed_arguments = 6;

// One line on standard error, after everything standard output holds so far
// (on a terminal too).
void show_line(Console& console, std::string_view text) {
  console.flush_output();
  std::string line(text);
  line.push_back('\n');
  console.write_error(line);
}

// What argument `position` (2 to 6) stands for in this run.
std::string_view argument_meaning(const RunArguments& args, std::size_t position) {
  // DUMP turns the direction round: argument 2 is then the indexed file and argument 3 the text
  // file.
  const bool dump = args.mode == RunMode::dump;
  switch (position) {
    case 2:
      return dump ? "the indexed file read" : "the text file read";
    case 3:
      return dump ? "the text file written" : "the indexed file written";
    case 4:
      return "the SELECT copylib";
    case 5:
      return "the FD copylib (or NOFD)";
    default:
      return "the record layout copylib";
  }
}

void hint_missing_arguments(std::size_t given, const RunArguments& args, Console& console) {
  if (given >= needed_arguments) return;
  // CHECK takes five arguments of its own; its usage line says which.
  if (args.mode == RunMode::check) return;
  // Arguments are told by position, so the missing ones are the tail of the list: with 4 words
  // given, the line names 5 and 6.
  const std::size_t first = given + 1;
  std::string text;
  if (first == needed_arguments) {
    text = "argument 6, " + std::string(argument_meaning(args, 6)) + ", is missing";
  } else {
    text = "arguments " + std::to_string(first) + " to 6 are missing: ";
    for (std::size_t position = first; position <= needed_arguments; ++position) {
      if (position > first) text += "; ";
      text += std::to_string(position) + ", " + std::string(argument_meaning(args, position));
    }
  }
  report(console, text);
}

// "COBCPY=/srv/copy", as the search used it (up to its first space).
std::string place_name(const RunArguments& args, int place) {
  if (place == 0) return "as given";
  const std::string_view variable = place == 1 ? "COBCPY" : "COB_COPY_DIR";
  const Field80& value = place == 1 ? args.cobcpy_value : args.cob_copy_dir_value;
  // Without a space, find() gives npos and the whole field is kept. A value that begins with a
  // space gives an empty directory, which is shown as blank.
  const std::string_view directory = value.view().substr(0, value.view().find(space));
  if (directory.empty()) return "under " + std::string(variable) + " (blank or not set)";
  return "under " + std::string(variable) + "=" + std::string(directory);
}

void hint_places_tried(const RunArguments& args, const CopylibReading& copylib, Console& console) {
  const std::string name(without_trailing_spaces(copylib.copylib_name.view()));
  // Going by place first keeps each place on one line, whatever the order of the trials.
  for (int place = 0; place <= 2; ++place) {
    std::string paths;
    for (const CopylibTrial& trial : copylib.copylib_trials) {
      if (trial.place != place) continue;
      if (!paths.empty()) paths += ", ";
      paths += trial.path.empty() ? "''" : trial.path;
      // File status 35 is COBOL's "file not found", the plain case here, so only other statuses
      // are spelled out.
      if (trial.status.view() != "35")
        paths += " (status " + std::string(trial.status.view()) + ")";
    }
    // A place at which no path was tried gets no line.
    if (paths.empty()) continue;
    report(console, "copylib '" + name + "' tried " + place_name(args, place) + ": " + paths);
  }
}

}  // namespace

void hint_after_run(Console& console, std::optional<RunMode> mode) {
  if (!mode) show_line(console, try_help_line);
}

void hint_copylib_not_found(std::size_t words_given, const RunArguments& args,
                            const CopylibReading& copylib, Console& console) {
  hint_missing_arguments(words_given, args, console);
  hint_places_tried(args, copylib, console);
}

}  // namespace kestril
