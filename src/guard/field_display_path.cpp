/*
 * Makes a display file's name absolute, then asks for the runtime's mapping of it and goes on only
 * when the mapping gives the same name back.
 */
#include "guard/field_display_path.hpp"

#include <filesystem>
#include <system_error>

#include "guard/file_mapping.hpp"
#include "run/stop.hpp"

namespace kestril {

std::string display_path_for_runtime(Platform& platform, const std::string& display_path) {
  std::error_code error;
  // The name is completed from the current directory; the file need not exist yet.
  const std::string absolute = std::filesystem::absolute(display_path, error).string();
  if (error) {
    error_stop(platform, {"Error: the display file " + display_path +
                          " has no absolute name: " + error.message()});
  }
  const MappedName mapped = runtime_file_name(platform, absolute);
  // A refusal is tested first, since the mapped path is worth comparing only when the mapping
  // could be told.
  if (!mapped.refusal.empty()) {
    error_stop(platform, {"Error: the display file " + absolute +
                          " cannot be told where the runtime opens it: " + mapped.refusal});
  }
  if (mapped.path != absolute) {
    error_stop(platform, {"Error: the runtime would open the display file " + absolute + " as " +
                          mapped.path + " (an element of its name that begins with $ is mapped): " +
                          "run kestril where the file's directory has no such element"});
  }
  return absolute;
}

}  // namespace kestril
