#include "copylib/search.hpp"

#include "copylib/reader.hpp"
#include "run/hints.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

bool opened(const CopylibReading& copylib) { return copylib.file_status_code.view() == "00"; }

// The path of a copylib directory place: the directory up to its first
// space, "\", and the name up to its first space.
void build_place(Run& run, const Field80& directory) {
  fill(run.copylib.copylib_path.span(), space);
  concatenate(run.copylib.copylib_path.span(),
              {{directory.view(), " "}, {"\\", " "}, {run.copylib.copylib_name.view(), " "}});
}

// The longest path of a place that the extension trials can still lengthen:
// each puts its extension in the five spaces after the path.
constexpr std::size_t longest_place = Field80::width - 5;

// The lenient reading's place in a COBCPY directory: the whole directory, as
// the compiler takes it, the system's separator and the name up to its first
// space. A path too long for COPYLIB-PATH is refused: cut, it would name
// another file.
void build_lenient_place(Run& run, std::string_view directory) {
  const std::string_view name = run.copylib.copylib_name.view();
  const std::string path = std::string(directory) + (is_linux(run) ? "/" : "\\") +
                           std::string(name.substr(0, name.find(space)));
  if (path.size() > longest_place) {
    error_stop(run, {"Error: copylib path longer than " + std::to_string(longest_place) +
                     " characters! " + path});
  }
  fill(run.copylib.copylib_path.span(), space);
  move(path, run.copylib.copylib_path.span());
}

struct ExtensionTrial {
  bool linux_only;
  bool every_occurrence;
  std::string_view pattern;
  std::string_view replacement;
};

constexpr ExtensionTrial extension_trials[] = {
    {false, false, "     ", ".COB "}, {false, false, ".COB ", ".CBL "},
    {false, true, ".CBL ", ".CPY "},  {true, false, ".CPY ", ".cob "},
    {true, false, ".cob ", ".cbl "},  {true, true, ".cbl ", ".cpy "},
};

// Opens the path in `copylib_path`, and notes the open among the trials of
// the search; locate_copylib() tells the trials of each place apart.
void open_and_note(Run& run) {
  open_copylib(run);
  run.copylib.copylib_trials.push_back(
      {-1, std::string(without_trailing_spaces(run.copylib.copylib_path.view())),
       run.copylib.file_status_code});
  if (opened(run.copylib))
    run.copylib.copylib_paths_found.push_back(run.copylib.copylib_trials.back().path);
}

// Tries the place in `copylib_path` with each extension in turn. On return
// `file_status_code` is the status of the last open; when it is "00" the file
// is open and `copylib_path` holds the form that opened.
void try_open_copylib(Run& run) {
  if (is_linux(run)) replace_all(run.copylib.copylib_path.span(), "\\", "/");
  open_and_note(run);
  if (opened(run.copylib)) return;
  for (const ExtensionTrial& trial : extension_trials) {
    if (trial.linux_only && !is_linux(run)) return;
    if (trial.every_occurrence) {
      replace_all(run.copylib.copylib_path.span(), trial.pattern, trial.replacement);
    } else {
      replace_first(run.copylib.copylib_path.span(), trial.pattern, trial.replacement);
    }
    open_and_note(run);
    if (opened(run.copylib)) return;
  }
}

// Marks the trials just made as those of `place`.
void try_place(Run& run, int place) {
  try_open_copylib(run);
  for (CopylibTrial& trial : run.copylib.copylib_trials) {
    if (trial.place < 0) trial.place = place;
  }
}

}  // namespace

void locate_copylib(Run& run) {
  if (!find_copylib(run)) {
    hint_copylib_not_found(run);
    copylib_not_found(run, run.copylib.copylib_name);
  }
}

bool find_copylib(Run& run) {
  run.copylib.numbered_flag = flag_clear;
  run.copylib.copylib_trials.clear();
  run.copylib.copylib_path = run.copylib.copylib_name;
  try_place(run, 0);
  if (opened(run.copylib)) return true;
  if (!run.args.cobcpy_directories.empty()) {
    for (const std::string& directory : run.args.cobcpy_directories) {
      build_lenient_place(run, directory);
      try_place(run, 1);
      if (opened(run.copylib)) return true;
    }
  } else {
    build_place(run, run.args.cobcpy_value);
    try_place(run, 1);
    if (opened(run.copylib)) return true;
  }
  build_place(run, run.args.cob_copy_dir_value);
  try_place(run, 2);
  return opened(run.copylib);
}

void take_copylib_directories(Run& run, std::string_view cobcpy) {
  const char separator = is_linux(run) ? ':' : ';';
  run.args.cobcpy_directories.clear();
  std::size_t start = 0;
  while (start <= cobcpy.size()) {
    std::size_t end = cobcpy.find(separator, start);
    if (end == std::string_view::npos) end = cobcpy.size();
    const std::string_view directory = cobcpy.substr(start, end - start);
    if (!is_blank(directory)) run.args.cobcpy_directories.emplace_back(directory);
    start = end + 1;
  }
}

void copylib_not_found(Run& run, const Field80& name) {
  const std::string not_found = "Error: copylib file not found! " + std::string(name.view());
  const std::string status = "FILE-STATUS-CODE=" + std::string(run.copylib.file_status_code.view());
  error_stop(run, {not_found, status});
}

void locate_record_copylib(Run& run) {
  locate_record_copylib_open(run);
  close_copylib(run.copylib);
}

void locate_record_copylib_open(Run& run) {
  run.copylib.copylib_name = run.args.arg_record_copylib;
  locate_copylib(run);
  run.copylib.record_layout_path = run.copylib.copylib_path;
}

void reopen_record_copylib(Run& run) {
  run.copylib.copylib_path = run.copylib.record_layout_path;
  open_copylib(run);
  if (run.copylib.file_status_code.view() != "00") copylib_not_found(run, run.copylib.copylib_path);
}

}  // namespace kestril
