#include "run/hints.hpp"

#include <cctype>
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
std::string_view argument_meaning(const Run& run, std::size_t position) {
  Text<8> mode = run.arg_run_mode;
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
  if (equals(run.arg_run_mode.view(), "CHECK")) return;
  const std::size_t first = given + 1;
  std::string text;
  if (first == needed_arguments) {
    text = "argument 6, " + std::string(argument_meaning(run, 6)) + ", is missing";
  } else {
    text = "arguments " + std::to_string(first) + " to 6 are missing: ";
    for (std::size_t position = first; position <= needed_arguments; ++position) {
      if (position > first) text += "; ";
      text += std::to_string(position) + ", " + std::string(argument_meaning(run, position));
    }
  }
  show_hint(run, text);
}

// "COBCPY=/srv/copy", as the search used it (up to its first space).
std::string place_name(const Run& run, int place) {
  if (place == 0) return "as given";
  const std::string_view variable = place == 1 ? "COBCPY" : "COB_COPY_DIR";
  const Field80& value = place == 1 ? run.cobcpy_value : run.cob_copy_dir_value;
  const std::string_view directory = value.view().substr(0, value.view().find(space));
  if (directory.empty()) return "under " + std::string(variable) + " (blank or not set)";
  return "under " + std::string(variable) + "=" + std::string(directory);
}

void hint_places_tried(Run& run) {
  const std::string name(without_trailing_spaces(run.copylib_name.view()));
  for (int place = 0; place <= 2; ++place) {
    std::string paths;
    for (const CopylibTrial& trial : run.copylib_trials) {
      if (trial.place != place) continue;
      if (!paths.empty()) paths += ", ";
      paths += trial.path.empty() ? "''" : trial.path;
      if (trial.status.view() != "35")
        paths += " (status " + std::string(trial.status.view()) + ")";
    }
    if (paths.empty()) continue;
    show_hint(run, "copylib '" + name + "' tried " + place_name(run, place) + ": " + paths);
  }
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

constexpr std::string_view binary_usages[] = {
    "COMP",
    "COMP-1",
    "COMP-2",
    "COMP-3",
    "COMP-4",
    "COMP-5",
    "COMP-6",
    "COMP-X",
    "COMP-N",
    "COMPUTATIONAL",
    "COMPUTATIONAL-1",
    "COMPUTATIONAL-2",
    "COMPUTATIONAL-3",
    "COMPUTATIONAL-4",
    "COMPUTATIONAL-5",
    "COMPUTATIONAL-6",
    "COMPUTATIONAL-X",
    "COMPUTATIONAL-N",
    "BINARY",
    "BINARY-CHAR",
    "BINARY-SHORT",
    "BINARY-LONG",
    "BINARY-DOUBLE",
    "BINARY-C-LONG",
    "PACKED-DECIMAL",
    "POINTER",
    "PROGRAM-POINTER",
    "PROCEDURE-POINTER",
    "INDEX",
    "FLOAT-SHORT",
    "FLOAT-LONG",
    "FLOAT-DECIMAL-16",
    "FLOAT-DECIMAL-34",
    "FLOAT-EXTENDED",
};

}  // namespace

void hint_after_run(Run& run) {
  if (!is_run_mode(run.arg_run_mode)) show_line(run, try_help_line);
}

void hint_copylib_not_found(Run& run) {
  hint_missing_arguments(run);
  hint_places_tried(run);
}

std::optional<std::string_view> binary_usage_in(std::string_view line, bool indicator_column) {
  // A comment line: "*" or "/" in the indicator column; a comment from "*>" on.
  if (indicator_column && line.size() >= 7 && (line[6] == '*' || line[6] == '/')) {
    return std::nullopt;
  }
  const std::string text = upper(line.substr(0, line.find("*>")));
  std::string word;
  char quote = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      word.clear();
      continue;
    }
    if (c == ' ' || c == '.' || c == ',' || c == ';') {
      for (std::string_view usage : binary_usages) {
        if (word == usage) return usage;
      }
      word.clear();
      continue;
    }
    word.push_back(c);
  }
  return std::nullopt;
}

void note_binary_usage(Run& run, int line_number, std::string_view line) {
  if (run.binary_usage_noted) return;
  // A numbered copylib's lines are read without their first seven columns.
  const auto usage = binary_usage_in(line, run.numbered_flag != flag_set);
  if (!usage) return;
  note_binary_usage_found(run, without_trailing_spaces(run.arg_record_copylib.view()), line_number,
                          *usage, line);
}

void note_binary_usage_found(Run& run, std::string_view path, int line_number,
                             std::string_view usage, std::string_view line) {
  if (run.binary_usage_noted) return;
  run.binary_usage_noted = true;
  const std::string_view text = without_trailing_spaces(line);
  const std::size_t start = text.find_first_not_of(space);
  show_hint(run, "note: " + std::string(path) + " line " + std::to_string(line_number) +
                     " declares " + std::string(usage) + " (" +
                     std::string(text.substr(start == text.npos ? 0 : start)) +
                     "): a binary or packed field can hold bytes a text file cannot carry; a line"
                     " feed or carriage return inside it is lost on LOAD; --format=fixed copies"
                     " such records byte for byte");
}

}  // namespace kestril
