// The side notes on the record layout's lines, one line each on standard
// error: the note on the first binary or packed usage (once a run, and not
// for --format=csv or --format=jsonl, which convert such fields), and the
// default reading's pointer to --lenient for a record line written with
// level 1. Both readings' layout copies give every line they copy to these;
// standard output, the generated source and the exit status stay as they are.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// One line of the record layout copylib as a copy reads it.
struct LayoutLine {
  int number = 0;          // the copylib line it begins on, counted from 1
  std::string_view text;   // the line as the copy reads it
  // Whether column 7 of `text` marks comment lines ("*" or "/").
  bool indicator_column = true;
  // Whether the copy still looks for the first record's 01 line, which it
  // takes only as 01 (the default reading, on its first copy).
  bool record_line_pending = false;
};

// Gives the notes that `line` calls for, on `console`. They read the
// arguments (the field formats take no binary note) and the copylib being
// read (the layout's path; the binary note, once given, is marked there).
void note_layout_line(const RunArguments& args, CopylibReading& copylib, Console& console,
                      const LayoutLine& line);

// The binary note for `usage`, found in the copylib that a COPY statement on
// line `number` of the layout copies.
void note_copied_binary_usage(const RunArguments& args, CopylibReading& copylib, Console& console,
                              int number, std::string_view usage);

}  // namespace kestril
