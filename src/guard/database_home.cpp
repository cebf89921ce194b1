/*
 * Turns a set DB_HOME and a relative indexed file name into a refusal message.
 */
#include "guard/database_home.hpp"

#include <optional>

namespace kestril {

std::string database_home_refusal(Platform& platform, std::string_view mapped_name) {
  const std::optional<std::string> home = platform.get_environment("DB_HOME");
  if (!home || home->empty()) return "";
  // An empty name has no first character to test and is refused as a relative one is.
  if (!mapped_name.empty() && mapped_name.front() == '/') return "";
  return "DB_HOME is set (" + *home +
         "): the runtime opens an indexed file named by a relative path inside that Berkeley DB "
         "environment, not here. Name the indexed file by its absolute path, or unset DB_HOME";
}

}  // namespace kestril
