#include "generate/reading_steps.hpp"

#include "analysis/default_layout_check.hpp"
#include "analysis/fd.hpp"
#include "analysis/lenient_fd.hpp"
#include "analysis/lenient_record_layout.hpp"
#include "analysis/lenient_select.hpp"
#include "analysis/record_fields.hpp"
#include "analysis/select.hpp"
#include "copylib/search.hpp"
#include "generate/default_lines.hpp"
#include "generate/layout.hpp"
#include "generate/lenient_fd_lines.hpp"
#include "generate/lenient_key_lines.hpp"
#include "generate/lenient_layout.hpp"

namespace kestril {
namespace {

void no_step(Run&) {}

// The default reading copies the layout the same under either record.
void copy_default_layout(Run& run, std::string_view) {
  copy_record_layout(copylib_access(run), run.output);
}

void write_default_keys(Run& run) { write_default_key_lines(run.tables, source_writer(run)); }

// The default reading's FD lines are the same for either file.
void write_default_fds(Run& run, std::string_view) {
  write_default_fd_lines(run.tables, source_writer(run));
}

void copy_lenient_layout(Run& run, std::string_view record) {
  copy_record_layout_lenient(copylib_access(run), run.lenient, run.output, record);
}

void write_lenient_keys(Run& run) { write_lenient_key_lines(run.lenient, source_writer(run)); }

void write_lenient_fds(Run& run, std::string_view file_name) {
  write_lenient_fd_lines(run.lenient, run.copylib, source_writer(run), file_name);
}

// COBCPY as the compiler takes it: a list of directories.
void take_lenient_search_places(Run& run) {
  take_copylib_directories(run.args, run.platform.get_environment("COBCPY").value_or(""));
}

void locate_lenient_layout(Run& run) {
  // The scan reads the layout as its search opened it.
  locate_record_copylib_open(copylib_access(run));
  // The key and FD clauses are written once the layout shows which of
  // their names are its own.
  scan_record_layout(copylib_access(run), run.lenient);
  make_lenient_key_lines(run.lenient, run.copylib, run.platform);
  check_fd_depending(run.lenient, run.copylib, run.platform);
  // What the generation would refuse is refused before the source is begun.
  lenient_fd_lines(run.lenient, run.copylib, run.platform, "ISAM-FILE");
  check_record_layout_lenient(copylib_access(run), run.lenient);
}

constexpr ReadingSteps default_steps{
    .take_search_places = no_step,
    .analyze_select = [](Run& run) { analyze_select(copylib_access(run), run.tables); },
    .analyze_fd = [](Run& run) { analyze_fd(copylib_access(run), run.tables); },
    .locate_layout =
        [](Run& run) {
          locate_record_copylib(copylib_access(run));
          check_record_layout_default(copylib_access(run));
        },
    .check_layout_for_fields =
        [](Run& run) { check_layout_fixed_columns(run.copylib, run.platform, run.platform); },
    .write_key_lines = write_default_keys,
    .write_fd_lines = write_default_fds,
    .copy_layout = copy_default_layout,
};

constexpr ReadingSteps lenient_steps{
    .take_search_places = take_lenient_search_places,
    .analyze_select =
        [](Run& run) { analyze_select_lenient(copylib_access(run), run.tables, run.lenient); },
    .analyze_fd =
        [](Run& run) { analyze_fd_lenient(copylib_access(run), run.tables, run.lenient); },
    .locate_layout = locate_lenient_layout,
    .check_layout_for_fields = no_step,
    .write_key_lines = write_lenient_keys,
    .write_fd_lines = write_lenient_fds,
    .copy_layout = copy_lenient_layout,
};

}  // namespace

const ReadingSteps& reading_steps(Reading reading) {
  return reading == Reading::lenient ? lenient_steps : default_steps;
}

}  // namespace kestril
