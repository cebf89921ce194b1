// The lenient reading's key lines of the generated SELECT, made from the key
// clauses that the lenient SELECT reading kept.
#pragma once

#include "generate/writer.hpp"
#include "run/run.hpp"

namespace kestril {

// Makes the key clauses kept into `lenient.key_lines`, as many lines as
// they need, each written well formed for the generated indexed file: a
// qualifier naming the user's record or file dropped, " OF ISAM-FILE" after
// the qualifiers kept, a key naming the user's 01 group written as the
// generated record ISAM-RECORD, the DUPLICATES and SUPPRESS phrases on lines
// of their own, and the period that ends the generated SELECT entry; no line
// longer than key_line_room, and a word or literal longer than that refused.
// Needs the record layout's names (scan_record_layout). A refusal names
// line N of the SELECT copylib on `console`, closes the copylib being read
// and ends the run.
void make_lenient_key_lines(LenientFindings& lenient, CopylibReading& copylib, Console& console);

// Writes `lenient.key_lines` into the generated source from column 19.
void write_lenient_key_lines(const LenientFindings& lenient, SourceWriter out);

}  // namespace kestril
