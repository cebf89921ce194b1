// "copylib PATH line N": how every message about one line of a copylib names
// the line, in errors and in notes alike.
#pragma once

#include <string>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// "copylib PATH line N".
std::string copylib_line(std::string_view path, int line);

// "kestril: note: copylib PATH line N: WHAT" on standard error.
void note_copylib_line(Console& console, std::string_view path, int line, std::string_view what);

}  // namespace kestril
