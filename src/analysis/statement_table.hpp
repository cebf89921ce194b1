// Reading a SELECT or FD copylib into its ten-line table.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Reads the open COPYLIB-FILE into `table` (at most 10 lines), closes it and
// ends the run with the line-limit message naming `statement` when there are
// more lines. Then upper-cases the table and makes periods and commas spaces.
void read_statement_table(CopylibReading& copylib, Console& console, LineTable& table,
                          std::string_view statement);

}  // namespace kestril
