/*
 * Copies the record layout copylib line by line into the generated source, giving each kept line
 * to the layout notes before it is written.
 */
#include "generate/layout.hpp"

#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "generate/layout_notes.hpp"
#include "generate/writer.hpp"

namespace kestril {

void copy_record_layout(const CopylibAccess& access, GeneratedSource& output) {
  CopylibReading& copylib = access.copylib;
  const SourceWriter out{output, access.console};
  reopen_record_copylib(copylib, access.files, access.console);
  copylib.numbered_flag = flag_clear;
  copylib.first_01_flag = flag_set;
  int line_number = 0;
  // Dropped lines are counted too, so a note's number is the line's place in the copylib.
  do {
    read_copylib(copylib);
    ++line_number;
    if (!is_end_of_copylib(copylib) && !is_dropped_line(copylib)) {
      // A numbered copylib's lines are read without their first seven columns.
      note_layout_line(
          access.args, copylib, access.console,
          {.number = line_number,
           .text = copylib.copylib_record.view(),
           .indicator_column = copylib.numbered_flag != flag_set,
           .record_line_pending = copylib.first_01_flag == flag_set && !output.layout_noted});
      write_copied(out, copylib.copylib_record.view());
      // One line with text in columns 73 to 120 is enough: the flag is not cleared here, and
      // build_command then picks the -xjF command.
      if (!is_blank(output.cobol_record.view(73, 48))) output.free_format_flag = flag_set;
    }
  } while (!is_end_of_copylib(copylib));
  close_copylib(copylib);
  // Keeps a later copy of the layout from repeating the level 1 note.
  output.layout_noted = true;
  fill(output.cobol_record.span(), space);
  write_cobol_record(out);
}

}  // namespace kestril
