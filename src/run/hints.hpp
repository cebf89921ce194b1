// Hints on standard error, one line each ("kestril: ..."), for the user whose
// run went wrong. They add to what standard output shows and change nothing
// of it: not a line, not the generated source, not the exit status.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// The line a run shows on standard error after its own lines when the first
// argument is missing or no run mode.
inline constexpr std::string_view try_help_line = "Try 'kestril --help' for more information.";

// After the run's last standard output line: the try-help line when `mode`,
// the run mode the first argument named, is empty: the argument is missing,
// or names none of LOAD, DUMP, APPEND and CHECK.
void hint_after_run(Console& console, std::optional<RunMode> mode);

// Before the not-found error of a copylib search: which of the arguments the
// run needs were not given (`words_given` words on the command line), and
// the paths the search of `copylib` opened, place by place, with the status
// of each open that failed otherwise than for a missing file.
void hint_copylib_not_found(std::size_t words_given, const RunArguments& args,
                            const CopylibReading& copylib, Console& console);

}  // namespace kestril
