/*
 * Builds the one wording that names a copylib line and sends notes carrying it to report(),
 * prefixed with "note: ".
 */
#include "copylib/line_place.hpp"

#include "run/stop.hpp"

namespace kestril {

std::string copylib_line(std::string_view path, int line) {
  return "copylib " + std::string(path) + " line " + std::to_string(line);
}

void note_copylib_line(Console& console, std::string_view path, int line, std::string_view what) {
  report(console, "note: " + copylib_line(path, line) + ": " + std::string(what));
}

}  // namespace kestril
