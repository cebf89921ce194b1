// The default reading's pointer to --lenient: one note line on standard
// error for a shape of a copylib that the default reading cannot take and
// the lenient reading can. Standard output, the generated source and the
// exit status stay as they are.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Writes "kestril: note: copylib PATH line N: SHAPE; try --lenient" for the
// copylib last opened (`copylib_path`). Only the default reading calls it.
void note_lenient_shape(const CopylibReading& copylib, Console& console, int line,
                        std::string_view shape);

}  // namespace kestril
