// Reading a copylib as the compiler reads it (the lenient reading): fixed
// format by default, with the sequence area (columns 1-6), the indicator
// (column 7: "*" and "/" comment lines, "D" debugging lines, "-"
// continuation), the program text of columns 8-72 and the identification
// area (73-80) that is ignored; floating "*>" comments; and free format where
// the copylib switches to it with >>SOURCE FORMAT FREE (and back with FIXED).
// Tabs are expanded to the next of the columns 1, 9, 17, ... as the compiler
// expands them. Lines are taken through the reader's line rule, one at a
// time: memory stays flat whatever the copylib's length.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.hpp"

namespace kestril {

// One line of program text: a copylib line, with the lines that continue it
// joined to it.
struct SourceLine {
  int number = 0;         // the copylib line it begins on, counted from 1
  int column = 0;         // the column of text's first character in that line
  std::string text;       // comments made spaces, without trailing spaces
  bool comment = false;   // a comment, debugging or directive line: no program text
  bool numbered = false;  // columns 1-5 of its first line are digits
};

// The program text of the open COPYLIB-FILE, line by line.
class SourceText {
 public:
  SourceText(CopylibReading& copylib, Console& console) : copylib_(copylib), console_(console) {}
  // The next line; false at the end of the copylib. Ends the run through
  // refuse_copylib_line() where the compiler would not take the text.
  bool next(SourceLine& line);

 private:
  bool take_physical(std::string& line);
  void read_fixed(const std::string& raw, SourceLine& line, bool& continuation);
  void read_free(const std::string& raw, SourceLine& line);
  bool directive(SourceLine& line, std::string_view text);

  CopylibReading& copylib_;
  Console& console_;
  int line_number_ = 0;
  bool free_format_ = false;
  bool have_pending_ = false;
  std::string pending_;
};

// Closes the copylib and ends the run with a message naming the copylib, the
// line and what could not be taken.
[[noreturn]] void refuse_copylib_line(CopylibReading& copylib, Console& console, int line,
                                      std::string_view what);
// The same for a copylib read earlier, named by the path it opened under.
[[noreturn]] void refuse_copylib_line(CopylibReading& copylib, Console& console,
                                      std::string_view path, int line, std::string_view what);

// The words of `line`: COBOL words (upper-cased), literals (as written) and
// separator periods; commas and semicolons are separators. `words` is
// appended to.
void split_words(CopylibReading& copylib, Console& console, const SourceLine& line,
                 std::vector<SourceWord>& words);

// Reads the rest of the open copylib into `words` and closes it. True when a
// line of it has sequence numbers (digits in columns 1-5).
bool read_all_words(CopylibReading& copylib, Console& console, std::vector<SourceWord>& words);

// `text` as a message shows it: its first 40 characters and "..." when it is
// longer, so that a word continued over many lines does not fill the screen.
std::string shortened(std::string_view text);

// True when `word` is a COBOL word (not a literal) and one of `texts`.
bool is_any(const SourceWord& word, std::initializer_list<std::string_view> texts);

// True when `word` is a level number: one or two digits.
bool is_level_number(const SourceWord& word);

}  // namespace kestril
