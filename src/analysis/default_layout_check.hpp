// What the default reading refuses in the record layout copylib, found
// before the generated source is begun: the layout is read through once as
// its copy into the source reads it.
#pragma once

#include "copylib/access.hpp"

namespace kestril {

// Reads the located record layout copylib through as the default reading's
// layout copy reads it, and ends the run (status 8) at the first line the
// copy would take otherwise than the compiler does: a marked line of a
// numbered copylib (see copylib/indicator_lines.hpp), and a record line the
// copy leaves out with more in it than the 01 entry's name (see
// copylib/record_entry_clauses.hpp). Leaves the copylib closed.
void check_record_layout_default(const CopylibAccess& access);

}  // namespace kestril
