// Copying the record layout copylib under a generated 01 line.
#pragma once

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Reads the record layout copylib at `record_layout_path` from its first line
// and writes its lines, without its own first 01 line, into the generated
// source, then one empty line. Sets `free_format_flag` when a line reaches
// past column 72. Ends the run when the copylib no longer opens. Reads the
// copylib by `access` (no search: it opens the path located) and gives each
// line to the layout notes; writes `output`.
void copy_record_layout(const CopylibAccess& access, GeneratedSource& output);

}  // namespace kestril
