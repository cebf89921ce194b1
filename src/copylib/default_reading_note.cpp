#include "copylib/default_reading_note.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {

void note_lenient_shape(Run& run, int line, std::string_view shape) {
  report(run, "note: copylib " + std::string(without_trailing_spaces(run.copylib_path.view())) +
                  " line " + std::to_string(line) + ": " + std::string(shape) + "; try --lenient");
}

}  // namespace kestril
