#include "analysis/statement_table.hpp"

#include <string>

#include "copylib/reader.hpp"
#include "run/stop.hpp"

namespace kestril {

void read_statement_table(Run& run, LineTable& table, std::string_view statement) {
  fill(table.span(), space);
  int index = 1;
  for (;;) {
    read_copylib(run);
    if (is_end_of_copylib(run)) break;
    if (index > line_table_lines) break;  // an eleventh line: never stored
    move(run.copylib_record.view(), table_line(table, index));
    ++index;
  }
  close_copylib(run);
  if (!is_end_of_copylib(run)) {
    error_stop(run, {"Error: More than " + signed_counter(line_table_lines) + " lines in " +
                     std::string(statement) + " copylib statement!"});
  }
  upper_case(table.span());
  replace_all(table.span(), ".", " ");
  replace_all(table.span(), ",", " ");
}

}  // namespace kestril
