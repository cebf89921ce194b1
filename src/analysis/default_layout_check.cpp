#include "analysis/default_layout_check.hpp"

#include <string>

#include "copylib/default_reading_note.hpp"
#include "copylib/indicator_lines.hpp"
#include "copylib/lenient_text.hpp"
#include "copylib/reader.hpp"
#include "copylib/record_entry_clauses.hpp"
#include "copylib/search.hpp"
#include "run/format.hpp"
#include "run/literal_scan.hpp"

namespace kestril {
namespace {

// The layout copy puts each line's first byte in this column of the
// generated source, and keeps 113 bytes of it (columns 8-120).
constexpr int copied_column = 8;
constexpr std::size_t copied_width = 113;

// The program text of a line in the columns the compiler reads: a line of
// an unnumbered copylib up to column 72, a numbered one as read.
std::string_view program_text(const CopylibReading& copylib) {
  const std::string_view line = copylib.copylib_record.view();
  return copylib.numbered_flag == flag_set ? line : line.substr(0, 72);
}

// Where the entry that `text` begins ends: just past its separator period,
// or the end of `text` when it has none.
std::size_t entry_end(std::string_view text) {
  LiteralScan scan;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!scan.outside(text[at])) continue;
    if (text[at] == '.' && (at + 1 == text.size() || text[at + 1] == ' ')) return at + 1;
  }
  return text.size();
}

bool holds_word(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const bool starts = at == 0 || text[at - 1] == ' ';
    const std::size_t after = at + word.size();
    if (starts && (after == text.size() || text[after] == ' ' || text[after] == '.')) return true;
  }
  return false;
}

// The line the copy leaves out as the record's 01 line is left out whole:
// the clauses of the entry with it, and any entry after it on the line.
void check_record_line(CopylibReading& copylib, Console& console, int line_number) {
  std::string text(program_text(copylib));
  const std::size_t comment = text.find("*>");
  if (comment != std::string::npos) text.resize(comment);
  const std::size_t first = text.find_first_not_of(space);
  // A comment holding " 01 " is left out in the record line's place.
  if (first == std::string::npos || text[first] == '*') return;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t end = entry_end(text);
  const std::string_view entry = std::string_view(text).substr(0, end);
  // An elementary 01 leaves the generated records empty, which the
  // compiler refuses.
  if (holds_word(entry, "PIC") || holds_word(entry, "PICTURE")) return;
  if (const auto word = inherited_clause_in(entry)) {
    refuse_copylib_line(copylib, console, line_number, inherited_clause_refusal(*word));
  }
  if (!is_blank(std::string_view(text).substr(end))) {
    refuse_copylib_line(copylib, console, line_number,
                        "the line of the first record's 01 entry holds more after the entry: the"
                        " default reading leaves that whole line out, and with it what follows"
                        " the 01 entry. Put each entry after it on a line of its own");
  }
}

// The last column of the text of `line` once the layout copy has put it at
// column 8 of the generated source and the compiler has expanded its tabs
// to the next of the columns 1, 9, 17, ...; 0 for a line without text.
int last_text_column(std::string_view line) {
  int column = copied_column;
  int last = 0;
  for (const char c : line.substr(0, copied_width)) {
    if (c == '\t') {
      column = (column - 1) / 8 * 8 + 9;
      continue;
    }
    if (c != space) last = column;
    ++column;
  }
  return last;
}

// True when the generated source is compiled in free format for the line
// (its text as copied reaches past column 72 without expanding tabs), as
// the layout copy decides.
bool reaches_free_format(std::string_view line) {
  return !is_blank(line.substr(72 - copied_column + 1, copied_width - (72 - copied_column + 1)));
}

}  // namespace

void check_record_layout_default(const CopylibAccess& access) {
  CopylibReading& copylib = access.copylib;
  reopen_record_copylib(copylib, access.files, access.console);
  copylib.numbered_flag = flag_clear;
  // The record's 01 line is found here as the copy finds it, and looked at
  // before the copy would drop it.
  copylib.first_01_flag = flag_clear;
  bool record_line_found = false;
  bool free_format = false;
  int tab_cut_line = 0;  // the first line whose tabs take its text past column 72
  int depending_line = 0;  // the first line of a table DEPENDING ON a count
  int line_number = 0;
  do {
    read_copylib(copylib);
    ++line_number;
    refuse_indicator_line(copylib, access.console, line_number);
    if (is_end_of_copylib(copylib)) break;
    const std::string_view line = copylib.copylib_record.view();
    if (!record_line_found && is_record_line(line)) {
      record_line_found = true;
      check_record_line(copylib, access.console, line_number);
      continue;  // left out of the generated source
    }
    free_format = free_format || reaches_free_format(line);
    // A comment line: "*" or "/" in column 7 of an unnumbered copylib (a
    // numbered one's come as "*>" comments).
    const bool comment_line =
        copylib.numbered_flag != flag_set && line.size() > 6 && (line[6] == '*' || line[6] == '/');
    if (depending_line == 0 && !comment_line &&
        first_word_outside_literals(line.substr(0, line.find("*>")), [](std::string_view word) {
          return word == "DEPENDING";
        })) {
      depending_line = line_number;
    }
    // A numbered line keeps its columns, and with them its tab stops: the
    // compiler cuts it where it cuts the copylib's own line.
    if (tab_cut_line == 0 && copylib.numbered_flag != flag_set &&
        line.find('\t') != std::string_view::npos && last_text_column(line) > 72) {
      tab_cut_line = line_number;
    }
  } while (!is_end_of_copylib(copylib));
  close_copylib(copylib);
  // The text and fixed formats' program copies the layout under both of its
  // records, and a count that a table DEPENDING ON names is then a name of
  // both: the compiler refuses it as ambiguous. The field formats copy it
  // once.
  if (depending_line != 0 && !uses_fields(access.args)) {
    note_lenient_shape(copylib, access.console, depending_line,
                       "a table DEPENDING ON a count, whose name the two copies of the layout in "
                       "the generated program make ambiguous, which the compiler refuses");
  }
  // Moved seven columns right, a tab can reach the next tab stop, and the
  // text after it past column 72, where the compiler's fixed format cuts it
  // off: a clause of the line dropped without a word.
  if (!free_format && tab_cut_line != 0) {
    refuse_copylib_line(copylib, access.console,
                        without_trailing_spaces(copylib.record_layout_path.view()), tab_cut_line,
                        "the line's tabs take its text past column 72 of the generated program,"
                        " which copies the line seven columns right, and the compiler would cut"
                        " off the text there: the generated program would not lay out the"
                        " fields as your programs do. Run with --lenient, which expands tabs as"
                        " the compiler does, or write the line with spaces");
  }
}

}  // namespace kestril
