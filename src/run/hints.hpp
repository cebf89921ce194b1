// Hints on standard error, one line each ("kestril: ..."), for the user whose
// run went wrong. They add to what standard output shows and change nothing
// of it: not a line, not the generated source, not the exit status.
#pragma once

#include <optional>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// The line a run shows on standard error after its own lines when the first
// argument is missing or no run mode.
inline constexpr std::string_view try_help_line = "Try 'kestril --help' for more information.";

// After the run's last standard output line: the try-help line when the first
// argument, as the run mode check sees it, is none of LOAD, DUMP and APPEND.
void hint_after_run(Run& run);

// Before the not-found error of a copylib search: which of the arguments the
// run needs were not given, and the paths the search opened, place by place,
// with the status of each open that failed otherwise than for a missing file.
void hint_copylib_not_found(Run& run);

// The usage word that makes a record layout line declare binary or packed
// data (COMP, COMP-3, BINARY, PACKED-DECIMAL, POINTER, INDEX, ...), if any.
// Comments and quoted literals are not looked at; `indicator_column` says
// whether column 7 marks comment lines ("*" or "/").
std::optional<std::string_view> binary_usage_in(std::string_view line,
                                                bool indicator_column = true);

// Once per run: a note naming line `line_number` of the record layout
// copylib, `line`, when it declares binary or packed data.
void note_binary_usage(Run& run, int line_number, std::string_view line);

// The same note for a usage the caller found itself (the lenient reading,
// which reads the layout's words): `usage` declared on line `line_number`
// of the copylib `path`, whose text is `line`. Once per run too.
void note_binary_usage_found(Run& run, std::string_view path, int line_number,
                             std::string_view usage, std::string_view line);

}  // namespace kestril
