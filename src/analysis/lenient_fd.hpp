// The lenient reading of the FD copylib: the entry from FD to its period, as
// words over any number of lines, without its header (FD and the file's
// name), with the clauses that describe both generated files kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Reads the FD copylib named by `arg_fd_copylib` as the compiler reads it and
// keeps its clauses in `lenient.fd_words`; "NOFD" or "nofd" reads nothing.
// DATA RECORD(S) is dropped (it names records the generated program does not
// have); a record description after the entry's period is not used, with a
// note on standard error. Blanks the default reading's `tables.fd_table`.
void analyze_fd_lenient(const CopylibAccess& access, StatementTables& tables,
                        LenientFindings& lenient);

// Where the field that a DEPENDING [ON] at `at` of `words` names stands: the
// word after DEPENDING, or after its ON; `words.size()` when the word at `at`
// is no DEPENDING or no word follows.
std::size_t depending_field(const std::vector<SourceWord>& words, std::size_t at);

// Drops a DEPENDING ON whose field is not in the record layout, with a note
// on standard error. Needs the record layout's names (scan_record_layout).
// A refusal closes `copylib`.
void check_fd_depending(LenientFindings& lenient, CopylibReading& copylib, Console& console);

}  // namespace kestril
