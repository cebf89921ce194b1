// The Berkeley DB environment the runtime joins. With DB_HOME set, GnuCOBOL
// opens every indexed file inside an environment at that directory, and the
// database library takes a name that is not absolute from there (or from a
// data directory its DB_CONFIG names), not from the current directory. The
// guards would then keep, check and put back a file the runtime never opens,
// while the runtime replaces or changes another one unguarded.
#pragma once

#include <string>
#include <string_view>

#include "run/platform.hpp"

namespace kestril {

// Why the indexed file the runtime opens as `mapped_name` (the name after
// the runtime's own mapping) cannot be told: DB_HOME is set, not empty, and
// the name is not absolute. Empty when the name stands as it is.
std::string database_home_refusal(Platform& platform, std::string_view mapped_name);

}  // namespace kestril
