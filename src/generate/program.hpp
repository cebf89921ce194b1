// Writing the generated source from the template.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Exports the data file paths, writes the generated source (KESTRILX.COB or
// `arg_output_name`) from the template with the key lines, the FD lines, the
// run mode and two copies of the record layout, closes it and hands it to the
// compiler.
void generate_program(Run& run);

// The K lines: the key clauses, each on as many lines as it needs.
void write_key_lines(Run& run);

// The FD lines of the generated file `file_name` (SEQ-FILE or ISAM-FILE).
void write_fd_lines(Run& run, std::string_view file_name);

}  // namespace kestril
