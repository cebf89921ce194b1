// The name under which the field formats' generated program opens its
// display file.
#pragma once

#include <string>

#include "run/run.hpp"

namespace kestril {

// `display_path` made absolute, so that the runtime's mapping of names
// (COB_FILE_PATH before a relative name, DD_name variables for its first
// directory) leaves the display file where this run makes or reads it.
// Ends the run (exit status 8) where the runtime would still open it under
// another name, or where its mapping cannot be told.
std::string display_path_for_runtime(Platform& platform, const std::string& display_path);

}  // namespace kestril
