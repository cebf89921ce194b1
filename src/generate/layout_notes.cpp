#include "generate/layout_notes.hpp"

#include <string>

#include "copylib/binary_usage.hpp"
#include "copylib/default_reading_note.hpp"
#include "run/format.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// The note on the first binary or packed usage of the layout at
// `layout_path`: `usage`, declared on line `number`, whose text `shown` the
// note quotes. Given once: `copylib.binary_usage_noted` is set.
void note_binary_usage(CopylibReading& copylib, Console& console, int number,
                       std::string_view usage, std::string_view shown) {
  copylib.binary_usage_noted = true;
  const std::string_view text = without_trailing_spaces(shown);
  const std::size_t start = text.find_first_not_of(space);
  report(console,
         "note: " + std::string(without_trailing_spaces(copylib.record_layout_path.view())) +
             " line " + std::to_string(number) + " declares " + std::string(usage) + " (" +
             std::string(text.substr(start == text.npos ? 0 : start)) +
             "): a binary or packed field can hold bytes a text file cannot carry; a line"
             " feed or carriage return inside it is lost on LOAD; --format=fixed copies"
             " such records byte for byte");
}

// True while the binary note is still to be given: not yet given, and the
// run's format does not convert binary and packed items (the field formats
// do: nothing is lost).
bool binary_note_pending(const RunArguments& args, const CopylibReading& copylib) {
  return !copylib.binary_usage_noted && !uses_fields(args);
}

}  // namespace

void note_layout_line(const RunArguments& args, CopylibReading& copylib, Console& console,
                      const LayoutLine& line) {
  // A record line written with level 1 is not the 01 line the default
  // reading drops.
  if (line.record_line_pending) {
    const auto first = line.text.find_first_not_of(space);
    if (first != std::string_view::npos && line.text.substr(first, 2) == "1 ") {
      note_lenient_shape(copylib, console, line.number, "record line with level 1 instead of 01");
    }
  }
  if (!binary_note_pending(args, copylib)) return;
  const auto usage = binary_usage_in(line.text, line.indicator_column);
  if (usage) note_binary_usage(copylib, console, line.number, *usage, line.text);
}

void note_copied_binary_usage(const RunArguments& args, CopylibReading& copylib, Console& console,
                              int number, std::string_view usage) {
  if (!binary_note_pending(args, copylib)) return;
  note_binary_usage(copylib, console, number, usage, "in the copylib copied there");
}

}  // namespace kestril
