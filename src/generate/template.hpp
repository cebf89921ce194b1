// The template of the generated source: its lines in file order.
#pragma once

#include <span>
#include <string_view>

namespace kestril {

// How a template line is made in COBOL-RECORD before it is written.
enum class Made {
  fixed,          // the text, its first character in `column`
  blank,          // an empty line
  key_lines,      // K: one or more lines per key clause
  fd_lines,       // F1, F2: each non-blank FD line, copied
  fd_end,         // the whole record cleared, then fixed
  record_layout,  // L1, L2: the record layout copy, then an empty line
  run_mode,       // the LOAD-OR-DUMP constant, built from the run mode
  fields,         // the field formats' lines made from the record layout's fields
};

// The generated line a template row makes: its number (1-116), or, at an
// insertion point, the point's mark (K, F1, L1, F2, L2) and no number.
struct TemplateRow {
  // Implicit, so that a numbered row reads as its number.
  constexpr TemplateRow(int number) : line(number) {}
  int line;
  std::string_view mark;
};

constexpr TemplateRow insertion_point(std::string_view mark) {
  TemplateRow row(0);
  row.mark = mark;
  return row;
}

struct TemplateLine {
  TemplateRow row;
  Made made;
  int column;
  std::string_view text;
};

// The number of numbered template lines.
inline constexpr int template_line_count = 116;

inline constexpr std::string_view author_line = "AUTHOR.       KESTRIL GENERATOR.";
inline constexpr std::string_view notice_line =
    "*> Copies records between text files and indexed files.";

// The 116 template lines and the five insertion points, in file order.
std::span<const TemplateLine> program_template();

}  // namespace kestril
