/*
 * Builds the note from the path of the last opened copylib, stripped of padding, and adds the
 * pointer to --lenient.
 */
#include "copylib/default_reading_note.hpp"

#include <string>

#include "copylib/line_place.hpp"

namespace kestril {

void note_lenient_shape(const CopylibReading& copylib, Console& console, int line,
                        std::string_view shape) {
  note_copylib_line(console, without_trailing_spaces(copylib.copylib_path.view()), line,
                    std::string(shape) + "; try --lenient");
}

}  // namespace kestril
