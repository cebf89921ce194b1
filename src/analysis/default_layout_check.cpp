#include "analysis/default_layout_check.hpp"

#include "copylib/indicator_lines.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"

namespace kestril {

void check_record_layout_default(const CopylibAccess& access) {
  CopylibReading& copylib = access.copylib;
  reopen_record_copylib(copylib, access.files, access.console);
  copylib.numbered_flag = flag_clear;
  copylib.first_01_flag = flag_set;
  int line_number = 0;
  do {
    read_copylib(copylib);
    ++line_number;
    refuse_indicator_line(copylib, access.console, line_number);
  } while (!is_end_of_copylib(copylib));
  close_copylib(copylib);
}

}  // namespace kestril
