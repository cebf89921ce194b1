// The lenient reading of the FD copylib: the entry from FD to its period, as
// words over any number of lines, without its header (FD and the file's
// name), with the clauses that describe both generated files kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run.hpp"

namespace kestril {

// Reads the FD copylib named by `arg_fd_copylib` as the compiler reads it and
// keeps its clauses in `lenient.fd_words`; "NOFD" or "nofd" reads nothing.
// DATA RECORD(S) is dropped (it names records the generated program does not
// have); a record description after the entry's period is not used, with a
// note on standard error.
void analyze_fd_lenient(Run& run);

// Where the field that a DEPENDING [ON] at `at` of `words` names stands: the
// word after DEPENDING, or after its ON; `words.size()` when the word at `at`
// is no DEPENDING or no word follows.
std::size_t depending_field(const std::vector<SourceWord>& words, std::size_t at);

// Drops a DEPENDING ON whose field is not in the record layout, with a note
// on standard error. Needs the record layout's names (scan_record_layout).
void check_fd_depending(Run& run);

// The FD lines for the generated file `file_name` (SEQ-FILE or ISAM-FILE),
// each a line of 120 characters as the writer copies it into columns 8-120:
// the clauses kept, on the lines and in the columns of the copylib where they
// fit, the DEPENDING ON field qualified by that file.
std::vector<std::string> lenient_fd_lines(Run& run, std::string_view file_name);

}  // namespace kestril
