// One run at a time in a directory: a run locks the source it generates
// until its compile-and-run command has ended.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

inline constexpr std::string_view waiting_message =
    "waiting for another run in this directory to end (it holds ";

// Takes the lock on the file named by `cobol_file_name` into
// `run.source_lock`. While another run holds it, says so once on standard
// error and waits. A file that cannot be opened is not locked: creating it
// for output then reports why.
void lock_generated_source(Run& run);

}  // namespace kestril
