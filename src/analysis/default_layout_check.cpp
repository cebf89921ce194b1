#include "analysis/default_layout_check.hpp"

#include <string>

#include "copylib/indicator_lines.hpp"
#include "copylib/lenient_text.hpp"
#include "copylib/reader.hpp"
#include "copylib/record_entry_clauses.hpp"
#include "copylib/search.hpp"
#include "run/literal_scan.hpp"

namespace kestril {
namespace {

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

}  // namespace

void check_record_layout_default(const CopylibAccess& access) {
  CopylibReading& copylib = access.copylib;
  reopen_record_copylib(copylib, access.files, access.console);
  copylib.numbered_flag = flag_clear;
  // The record's 01 line is found here as the copy finds it, and looked at
  // before the copy would drop it.
  copylib.first_01_flag = flag_clear;
  bool record_line_found = false;
  int line_number = 0;
  do {
    read_copylib(copylib);
    ++line_number;
    refuse_indicator_line(copylib, access.console, line_number);
    if (!record_line_found && !is_end_of_copylib(copylib) &&
        is_record_line(copylib.copylib_record.view())) {
      record_line_found = true;
      check_record_line(copylib, access.console, line_number);
    }
  } while (!is_end_of_copylib(copylib));
  close_copylib(copylib);
}

}  // namespace kestril
