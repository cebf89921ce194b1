// One run at a time in a directory: a run locks the source it generates
// until its compile-and-run command has ended. And one writer at a time on
// an indexed file, wherever the runs start: a LOAD or APPEND holds the lock
// on the indexed file alone, DUMPs share it.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

inline constexpr std::string_view waiting_message =
    "waiting for another run in this directory to end (it holds ";
// The lock file of an indexed file is its name behind its links with this
// added; it exists while a run holds the lock.
inline constexpr std::string_view lock_suffix = ".kestril-lock";

// Takes the lock on the file named by `cobol_file_name` into
// `output.source_lock`. While another run holds it, says so once on standard
// error and waits. A file that cannot be opened is not locked: creating it
// for output then reports why.
void lock_generated_source(GeneratedSource& output, FileLocks& locks, Console& console);

// Takes the lock on the indexed file `indexed_file_path` into
// `data.indexed_file_lock`: alone for a run that writes it (`exclusive`),
// shared with other readers otherwise. While another run holds it in the
// way, says so once on standard error and waits. A writer that cannot take
// it ends the run with the kept files' status, having changed nothing; a
// reader in a directory it may not write goes on without it, as no writer
// can keep a file there either. Where the file's directory does not exist
// there is nothing to lock: the runtime then fails on the file itself.
void lock_indexed_file(DataFiles& data, Platform& platform, bool exclusive);

}  // namespace kestril
