// FD copylib -> FD clauses without the FD header.
#pragma once

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

inline constexpr int fd_max_lines = line_table_lines;
inline constexpr int fd_table_length = line_table_length;

// Reads the FD copylib named by `arg_fd_copylib` (at most 10 lines) into
// `fd_table`, upper-cased, with periods and commas made spaces, and blanks
// the FD header. "NOFD" or "nofd" leaves the table blank and reads nothing.
void analyze_fd(const CopylibAccess& access, StatementTables& tables);

// Blanks the first "FD " of `table`, the spaces after it and the word after
// them (across line ends).
void blank_fd_header(LineTable& table);

}  // namespace kestril
