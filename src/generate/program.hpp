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

}  // namespace kestril
