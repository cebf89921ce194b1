// The lenient reading of the SELECT copylib: the whole statement, from SELECT
// to the period that ends it, as words over any number of lines, and its key
// clauses in every form the compiler takes.
#pragma once

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Reads the SELECT copylib named by `arg_select_copylib` as the compiler
// reads it, refuses a statement that is not for an indexed file or has no
// RECORD KEY, and keeps its key clauses in `lenient.key_clauses` and their
// number of alternate keys in `tables.alternate_keys`.
void analyze_select_lenient(const CopylibAccess& access, StatementTables& tables,
                            LenientFindings& lenient);

}  // namespace kestril
