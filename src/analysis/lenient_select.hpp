// The lenient reading of the SELECT copylib: the whole statement, from SELECT
// to the period that ends it, as words over any number of lines, and its key
// clauses in every form the compiler takes.
#pragma once

#include "run/run.hpp"

namespace kestril {

// Reads the SELECT copylib named by `arg_select_copylib` as the compiler
// reads it, refuses a statement that is not for an indexed file or has no
// RECORD KEY, and keeps its key clauses in `lenient.key_clauses`.
void analyze_select_lenient(Run& run);

// Writes the key clauses kept into `lenient.key_lines`, as many lines as
// they need, each written well formed for the generated indexed file: a
// qualifier naming the user's record or file dropped, " OF ISAM-FILE" after
// the qualifiers kept, a key naming the user's 01 group written as the
// generated record ISAM-RECORD, the DUPLICATES and SUPPRESS phrases on lines
// of their own, and the period that ends the generated SELECT entry; no line
// longer than key_line_room, and a word or literal longer than that refused.
// Needs the record layout's names (scan_record_layout).
void write_lenient_key_table(Run& run);

}  // namespace kestril
