// Hints on standard error, one line each ("kestril: ..."), for the user whose
// run went wrong. They add to what standard output shows and change nothing
// of it: not a line, not the generated source, not the exit status.
#pragma once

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

}  // namespace kestril
