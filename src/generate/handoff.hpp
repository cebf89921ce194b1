// Handing the generated source to the compiler.
#pragma once

#include <string>

#include "run/run.hpp"

namespace kestril {

inline constexpr std::string_view fixed_format_command = "COBC -xj  KESTRILX.COB -T KESTRILX.LST";
inline constexpr std::string_view free_format_command = "COBC -xjF KESTRILX.COB -T KESTRILX.LST";

// Exports SEQ_PATH_NAME and ISAM_PATH_NAME, read by the generated program.
void export_data_paths(Run& run);

// The compile-and-run command for this run.
std::string build_command(Run& run);

// Without an output name, runs the compile-and-run command through the shell
// and takes its exit status as the return code: a LOAD or APPEND with its
// indexed file kept and put back when it fails, a DUMP checked against the
// indexed file's count of records, an interrupt of this run passed on to the
// command and ending the run with 128 + the signal number. With an output
// name, shows the name of the file created and runs nothing.
void hand_off(Run& run);

}  // namespace kestril
