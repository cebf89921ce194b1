// Writing the generated source from the template.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Writes the generated source `cobol_file_name` from the template of the
// run's format: the key lines, the FD lines, the run mode and the copies of
// the record layout as the run's reading makes them; then closes it. Takes
// the run: the template walked reads the arguments and the layout's fields,
// and the reading's steps it calls read the parts of their reading.
void write_program(Run& run);

}  // namespace kestril
