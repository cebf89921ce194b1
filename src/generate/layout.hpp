// Copying the record layout copylib under a generated 01 line.
#pragma once

#include "run/run.hpp"

namespace kestril {

// Reads the record layout copylib at `record_layout_path` from its first line
// and writes its lines, without its own first 01 line, into the generated
// source, then one empty line. Sets `free_format_flag` when a line reaches
// past column 72. Ends the run when the copylib no longer opens. Takes the
// run: it reads the copylib, writes the source and gives each line to the
// layout notes, which read the arguments.
void copy_record_layout(Run& run);

}  // namespace kestril
