#include "copylib/search.hpp"

#include "copylib/extension_order.hpp"
#include "copylib/reader.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

bool opened(const CopylibReading& copylib) { return copylib.file_status_code.view() == "00"; }

// The path of a copylib directory place: the directory up to its first
// space, "\", and the name up to its first space.
void build_place(CopylibReading& copylib, const Field80& directory) {
  fill(copylib.copylib_path.span(), space);
  concatenate(copylib.copylib_path.span(),
              {{directory.view(), " "}, {"\\", " "}, {copylib.copylib_name.view(), " "}});
}

// The longest path of a place that the extension trials can still lengthen:
// each puts its extension in the five spaces after the path.
constexpr std::size_t longest_place = Field80::width - 5;

// The lenient reading's place in a COBCPY directory: the whole directory, as
// the compiler takes it, the system's separator and the name up to its first
// space. A path too long for COPYLIB-PATH is refused: cut, it would name
// another file.
void build_lenient_place(const RunArguments& args, CopylibReading& copylib, Console& console,
                         std::string_view directory) {
  const std::string_view name = copylib.copylib_name.view();
  const std::string path = std::string(directory) + (is_linux(args) ? "/" : "\\") +
                           std::string(name.substr(0, name.find(space)));
  if (path.size() > longest_place) {
    error_stop(console, {"Error: copylib path longer than " + std::to_string(longest_place) +
                         " characters! " + path});
  }
  fill(copylib.copylib_path.span(), space);
  move(path, copylib.copylib_path.span());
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
void open_and_note(CopylibReading& copylib, Files& files) {
  open_copylib(copylib, files);
  copylib.copylib_trials.push_back(
      {-1, std::string(without_trailing_spaces(copylib.copylib_path.view())),
       copylib.file_status_code});
  if (opened(copylib)) copylib.copylib_paths_found.push_back(copylib.copylib_trials.back().path);
}

// Tries the place in `copylib_path` with each extension in turn. On return
// `file_status_code` is the status of the last open; when it is "00" the file
// is open and `copylib_path` holds the form that opened.
void try_open_copylib(const RunArguments& args, CopylibReading& copylib, Files& files) {
  if (is_linux(args)) replace_all(copylib.copylib_path.span(), "\\", "/");
  open_and_note(copylib, files);
  if (opened(copylib)) return;
  for (const ExtensionTrial& trial : extension_trials) {
    if (trial.linux_only && !is_linux(args)) return;
    if (trial.every_occurrence) {
      replace_all(copylib.copylib_path.span(), trial.pattern, trial.replacement);
    } else {
      replace_first(copylib.copylib_path.span(), trial.pattern, trial.replacement);
    }
    open_and_note(copylib, files);
    if (opened(copylib)) return;
  }
}

// Marks the trials just made as those of `place`.
void try_place(const RunArguments& args, CopylibReading& copylib, Files& files, int place) {
  try_open_copylib(args, copylib, files);
  for (CopylibTrial& trial : copylib.copylib_trials) {
    if (trial.place < 0) trial.place = place;
  }
}

}  // namespace

void locate_copylib(const CopylibAccess& access) {
  if (!find_copylib(access.args, access.copylib, access.files, access.console)) {
    access.not_found_hint();
    copylib_not_found(access.copylib, access.console, access.copylib.copylib_name);
  }
}

namespace {

bool search_places(const RunArguments& args, CopylibReading& copylib, Files& files,
                   Console& console) {
  copylib.numbered_flag = flag_clear;
  copylib.copylib_trials.clear();
  copylib.copylib_path = copylib.copylib_name;
  try_place(args, copylib, files, 0);
  if (opened(copylib)) return true;
  if (!args.cobcpy_directories.empty()) {
    for (const std::string& directory : args.cobcpy_directories) {
      build_lenient_place(args, copylib, console, directory);
      try_place(args, copylib, files, 1);
      if (opened(copylib)) return true;
    }
  } else {
    build_place(copylib, args.cobcpy_value);
    try_place(args, copylib, files, 1);
    if (opened(copylib)) return true;
  }
  build_place(copylib, args.cob_copy_dir_value);
  try_place(args, copylib, files, 2);
  return opened(copylib);
}

}  // namespace

bool find_copylib(const RunArguments& args, CopylibReading& copylib, Files& files,
                  Console& console) {
  if (!search_places(args, copylib, files, console)) return false;
  refuse_other_compiler_choice(copylib, files, console);
  refuse_other_compiler_place(args, copylib, files, console);
  return true;
}

void take_copylib_directories(RunArguments& args, std::string_view cobcpy) {
  const char separator = is_linux(args) ? ':' : ';';
  args.cobcpy_directories.clear();
  std::size_t start = 0;
  while (start <= cobcpy.size()) {
    std::size_t end = cobcpy.find(separator, start);
    if (end == std::string_view::npos) end = cobcpy.size();
    const std::string_view directory = cobcpy.substr(start, end - start);
    if (!is_blank(directory)) args.cobcpy_directories.emplace_back(directory);
    start = end + 1;
  }
}

void copylib_not_found(const CopylibReading& copylib, Console& console, const Field80& name) {
  const std::string not_found = "Error: copylib file not found! " + std::string(name.view());
  const std::string status = "FILE-STATUS-CODE=" + std::string(copylib.file_status_code.view());
  error_stop(console, {not_found, status});
}

void locate_record_copylib(const CopylibAccess& access) {
  locate_record_copylib_open(access);
  close_copylib(access.copylib);
}

void locate_record_copylib_open(const CopylibAccess& access) {
  access.copylib.copylib_name = access.args.arg_record_copylib;
  locate_copylib(access);
  access.copylib.record_layout_path = access.copylib.copylib_path;
}

void reopen_record_copylib(CopylibReading& copylib, Files& files, Console& console) {
  copylib.copylib_path = copylib.record_layout_path;
  open_copylib(copylib, files);
  if (copylib.file_status_code.view() != "00")
    copylib_not_found(copylib, console, copylib.copylib_path);
}

}  // namespace kestril
