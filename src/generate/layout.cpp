#include "generate/layout.hpp"

#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "generate/layout_notes.hpp"
#include "generate/writer.hpp"

namespace kestril {

void copy_record_layout(Run& run) {
  const SourceWriter out = source_writer(run);
  reopen_record_copylib(run.copylib, run.platform, run.platform);
  run.copylib.numbered_flag = flag_clear;
  run.copylib.first_01_flag = flag_set;
  int line_number = 0;
  do {
    read_copylib(run.copylib);
    ++line_number;
    if (!is_end_of_copylib(run.copylib) && !is_dropped_line(run.copylib)) {
      // A numbered copylib's lines are read without their first seven columns.
      note_layout_line(run, {.number = line_number,
                             .text = run.copylib.copylib_record.view(),
                             .indicator_column = run.copylib.numbered_flag != flag_set,
                             .record_line_pending = run.copylib.first_01_flag == flag_set &&
                                                    !run.output.layout_noted});
      write_copied(out, run.copylib.copylib_record.view());
      if (!is_blank(run.output.cobol_record.view(73, 48))) run.output.free_format_flag = flag_set;
    }
  } while (!is_end_of_copylib(run.copylib));
  close_copylib(run.copylib);
  run.output.layout_noted = true;
  fill(run.output.cobol_record.span(), space);
  write_cobol_record(out);
}

}  // namespace kestril
