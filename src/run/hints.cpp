#include "run/hints.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {
namespace {

// Arguments 2 to 6 are needed by every run; argument 7 is optional.
constexpr std::size_t needed_arguments = 6;

// One line on standard error, after everything standard output holds so far
// (on a terminal too).
void show_line(Run& run, std::string_view text) {
  run.platform.flush_output();
  std::string line(text);
  line.push_back('\n');
  run.platform.write_error(line);
}

void show_hint(Run& run, std::string_view text) { report(run, text); }

bool is_run_mode(Text<8> mode) {
  upper_case(mode.span());
  return equals(mode.view(), "LOAD") || equals(mode.view(), "DUMP") ||
         equals(mode.view(), "APPEND") || equals(mode.view(), "CHECK");
}

// What argument `position` (2 to 6) stands for in this run.
std::string_view argument_meaning(const RunArguments& args, std::size_t position) {
  Text<8> mode = args.arg_run_mode;
  upper_case(mode.span());
  const bool dump = equals(mode.view(), "DUMP");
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

void hint_missing_arguments(Run& run) {
  const std::size_t given = run.arguments.size();
  if (given >= needed_arguments) return;
  // CHECK takes five arguments of its own; its usage line says which.
  if (equals(run.args.arg_run_mode.view(), "CHECK")) return;
  const std::size_t first = given + 1;
  std::string text;
  if (first == needed_arguments) {
    text = "argument 6, " + std::string(argument_meaning(run.args, 6)) + ", is missing";
  } else {
    text = "arguments " + std::to_string(first) + " to 6 are missing: ";
    for (std::size_t position = first; position <= needed_arguments; ++position) {
      if (position > first) text += "; ";
      text += std::to_string(position) + ", " + std::string(argument_meaning(run.args, position));
    }
  }
  show_hint(run, text);
}

// "COBCPY=/srv/copy", as the search used it (up to its first space).
std::string place_name(const RunArguments& args, int place) {
  if (place == 0) return "as given";
  const std::string_view variable = place == 1 ? "COBCPY" : "COB_COPY_DIR";
  const Field80& value = place == 1 ? args.cobcpy_value : args.cob_copy_dir_value;
  const std::string_view directory = value.view().substr(0, value.view().find(space));
  if (directory.empty()) return "under " + std::string(variable) + " (blank or not set)";
  return "under " + std::string(variable) + "=" + std::string(directory);
}

void hint_places_tried(Run& run) {
  const std::string name(without_trailing_spaces(run.copylib.copylib_name.view()));
  for (int place = 0; place <= 2; ++place) {
    std::string paths;
    for (const CopylibTrial& trial : run.copylib.copylib_trials) {
      if (trial.place != place) continue;
      if (!paths.empty()) paths += ", ";
      paths += trial.path.empty() ? "''" : trial.path;
      if (trial.status.view() != "35")
        paths += " (status " + std::string(trial.status.view()) + ")";
    }
    if (paths.empty()) continue;
    show_hint(run, "copylib '" + name + "' tried " + place_name(run.args, place) + ": " + paths);
  }
}

}  // namespace

void hint_after_run(Run& run) {
  if (!is_run_mode(run.args.arg_run_mode)) show_line(run, try_help_line);
}

void hint_copylib_not_found(Run& run) {
  hint_missing_arguments(run);
  hint_places_tried(run);
}

}  // namespace kestril
