/*
 * Turns the column 7 indicator that the reader kept for the current line into a refusal, or
 * returns quietly when the line can be taken.
 */
#include "copylib/indicator_lines.hpp"

#include <string>

#include "copylib/lenient_text.hpp"
#include "copylib/reader.hpp"

namespace kestril {

void refuse_indicator_line(CopylibReading& copylib, Console& console, int line) {
  // The indicator counts only in a numbered copylib, and after the end there is no current line to
  // judge.
  if (copylib.numbered_flag != flag_set || is_end_of_copylib(copylib)) return;
  const char indicator = copylib.numbered_indicator;
  std::string kind;
  switch (indicator) {
    case 'D':
    case 'd':
      kind = "a debugging line, which the compiler takes as a comment";
      break;
    case '/':
      kind = "a comment line, which the compiler leaves out";
      break;
    case '-':
      kind = "a continuation line, which the compiler joins to the line before";
      break;
    default:
      return;
  }
  // Blank text adds nothing to the program, so even a "D" or "-" line passes when empty.
  if (is_blank(copylib.copylib_record.view())) return;
  // This closes the copylib before it ends the run.
  refuse_copylib_line(copylib, console, line,
                      std::string("\"") + indicator + "\" in column 7 marks " + kind +
                          ", but the default reading would take its text as program text, and"
                          " the generated program would not describe the file as your"
                          " programs do. Run with --lenient, which reads it as the compiler"
                          " does, or take the line out of the copylib");
}

}  // namespace kestril
