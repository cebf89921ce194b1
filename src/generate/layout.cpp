#include "generate/layout.hpp"

#include "copylib/default_reading_note.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "generate/writer.hpp"
#include "run/hints.hpp"

namespace kestril {

void copy_record_layout(Run& run) {
  reopen_record_copylib(run);
  run.numbered_flag = flag_clear;
  run.first_01_flag = flag_set;
  int line_number = 0;
  do {
    read_copylib(run);
    ++line_number;
    // A record line written with level 1 is not the 01 line dropped.
    if (run.first_01_flag == flag_set && !run.layout_noted && !is_end_of_copylib(run)) {
      const std::string_view text = run.copylib_record.view();
      const auto first = text.find_first_not_of(space);
      if (first != std::string_view::npos && text.substr(first, 2) == "1 ") {
        note_lenient_shape(run, line_number, "record line with level 1 instead of 01");
      }
    }
    if (!is_end_of_copylib(run) && !is_dropped_line(run)) {
      note_binary_usage(run, line_number, run.copylib_record.view());
      write_copied(run, run.copylib_record.view());
      if (!is_blank(run.cobol_record.view(73, 48))) run.free_format_flag = flag_set;
    }
  } while (!is_end_of_copylib(run));
  close_copylib(run);
  run.layout_noted = true;
  fill(run.cobol_record.span(), space);
  write_cobol_record(run);
}

}  // namespace kestril
