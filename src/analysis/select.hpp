// SELECT copylib -> key clauses of the generated indexed file.
#pragma once

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

inline constexpr int select_max_lines = line_table_lines;
inline constexpr int select_table_length = line_table_length;

// Reads the SELECT copylib named by `arg_select_copylib` (at most 10 lines),
// refuses a statement without " INDEXED ", and copies each key clause (with
// " OF ISAM-FILE" appended) and each duplicates clause into its own line of
// `key_table`, followed by the period that ends the generated SELECT entry.
void analyze_select(const CopylibAccess& access, StatementTables& tables);

// The key-clause scan and closing period over an already read and
// normalised SELECT table; fills `tables.key_table`. Its notes name the
// copylib last opened (`copylib_path`).
void extract_key_clauses(const CopylibReading& copylib, Console& console, StatementTables& tables,
                         const LineTable& select_table);

}  // namespace kestril
