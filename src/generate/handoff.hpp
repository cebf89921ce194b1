// Handing the generated source to the compiler.
#pragma once

#include <optional>
#include <string>

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

inline constexpr std::string_view fixed_format_command = "COBC -xj  KESTRILX.COB -T KESTRILX.LST";
inline constexpr std::string_view free_format_command = "COBC -xjF KESTRILX.COB -T KESTRILX.LST";

// Exports SEQ_PATH_NAME and ISAM_PATH_NAME, read by the generated program.
void export_data_paths(const RunArguments& args, Environment& environment);

// The compile-and-run command for this run.
std::string build_command(const RunArguments& args, const GeneratedSource& output,
                          Commands& commands);

// Runs the compile-and-run `command` through the shell inside its guards and
// takes its exit status as the return code. First the indexed file is held
// against `layout` (the compiler's lengths; empty when the source does not
// compile) and what the text file cannot carry is refused; then the command
// runs with the indexed file of a LOAD or APPEND kept and put back when it
// fails, a DUMP checked against the indexed file's count of records, and an
// interrupt of this run passed on to the command and ending the run with
// 128 + the signal number. It takes the run: it is the guarded run of the
// command, whose guards read its arguments, data files and key tables and
// leave the exit status in its return code.
void run_command_in_guards(Run& run, const std::string& command,
                           const std::optional<CompiledLayout>& layout);

}  // namespace kestril
