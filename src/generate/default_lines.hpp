// The default reading's lines of the generated source: the key lines and FD
// lines made from the SELECT and FD tables.
#pragma once

#include "generate/writer.hpp"
#include "run/run.hpp"

namespace kestril {

// The key lines: each key clause of `key_table` on as many lines as it
// needs, from column 19, broken at a space, so that no part of it is lost (a
// word longer than a line is cut where the line ends).
void write_default_key_lines(const StatementTables& tables, SourceWriter out);

// The FD lines of `fd_table`, the same for each generated file.
void write_default_fd_lines(const StatementTables& tables, SourceWriter out);

}  // namespace kestril
