/*
 * Loads one copylib statement into the fixed line table and then normalises the table as a whole.
 * Each record passes the checks for shapes the default reading can't take before it is stored, and
 * the end-of-copylib state left by the loop decides whether the statement fitted.
 */
#include "analysis/statement_table.hpp"

#include <string>

#include "copylib/default_reading_note.hpp"
#include "copylib/indicator_lines.hpp"
#include "copylib/reader.hpp"
#include "run/stop.hpp"

namespace kestril {

void read_statement_table(CopylibReading& copylib, Console& console, LineTable& table,
                          std::string_view statement) {
  fill(table.span(), space);
  int index = 1;
  for (;;) {
    read_copylib(copylib);
    if (is_end_of_copylib(copylib)) break;
    // With ten rows, index 11 leaves the loop while the end is not yet reached, and that is how
    // the overflow is told from a normal end below.
    if (index > line_table_lines) break;  // an eleventh line: never stored
    refuse_indicator_line(copylib, console, index);
    // A "*" comment of an unnumbered copylib reaches the table as text.
    if (copylib.numbered_flag != flag_set && copylib.copylib_record.at(7) == '*' &&
        copylib.copylib_record.at(8) != '>') {
      note_lenient_shape(copylib, console, index,
                         "\"*\" comment in column 7 of a copylib without sequence numbers");
    }
    move(copylib.copylib_record.view(), table_line(table, index));
    ++index;
  }
  // Closed before the overflow check, since error_stop does not come back to do it.
  close_copylib(copylib);
  if (!is_end_of_copylib(copylib)) {
    note_lenient_shape(
        copylib, console, line_table_lines + 1,
        std::string(statement) + " longer than " + std::to_string(line_table_lines) + " lines");
    error_stop(console, {"Error: More than " + signed_counter(line_table_lines) + " lines in " +
                         std::string(statement) + " copylib statement!"});
  }
  upper_case(table.span());
  replace_all(table.span(), ".", " ");
  replace_all(table.span(), ",", " ");
}

}  // namespace kestril
