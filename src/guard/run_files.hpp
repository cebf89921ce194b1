// The files of a run, told apart before anything is written: the data files
// as the runtime will open them, the copylibs, the generated source and what
// the compiler writes beside it.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// What the compiler writes beside the generated source when it runs it.
inline constexpr std::string_view generated_listing = "KESTRILX.LST";
inline constexpr std::string_view generated_program = "KESTRILX";

// Run after the data paths are exported and the source's name is chosen,
// before anything is opened for writing. Maps the data file names as the
// runtime will (`text_file_path`, `indexed_file_path`), saying once on
// standard error when that changes the indexed file's name, and ends the
// run through the error stop when
// - the generated source (or, when the command is to run, KESTRILX.LST or
//   KESTRILX) is any other file of the run: a data file, one of the indexed
//   file's key files, or a copylib;
// - the command is to run and KESTRILX.COB, KESTRILX.LST or KESTRILX is a
//   symbolic link, which the compiler would write through;
// - the generated source (or, when the command is to run, KESTRILX.LST or
//   KESTRILX) is a FIFO or a socket;
// - the command is to run and the indexed file's name cannot be mapped, or
//   one of its files exists and is not a regular file (a FIFO would hold
//   the run at its open, a device would be copied as a file).
// It takes the run: the files it tells apart stand in every part of it, and
// it sets the data files' names.
void check_run_files(Run& run);

}  // namespace kestril
