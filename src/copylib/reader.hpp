// Reading a copylib line by line into normalised 120-character lines.
#pragma once

#include <cstddef>
#include <string>

#include "run/run.hpp"

namespace kestril {

// Opens COPYLIB-FILE for input under `copylib_path` (without its trailing
// spaces); the outcome is left in `file_status_code`, "00" on success.
void open_copylib(CopylibReading& copylib, Files& files);

// Closes COPYLIB-FILE; the outcome is left in `file_status_code`.
void close_copylib(CopylibReading& copylib);

enum class LineRead { line, end_of_file, failure };

// The line rule: the next line of the open copylib is the bytes up to a line
// feed, or up to the end of the file for a last line without one. Carriage
// returns are no part of a line: they are dropped wherever they stand. Of the
// remaining bytes the first `keep` go to `line`; the rest of the line is read
// and discarded.
LineRead take_line(CopylibReading& copylib, std::string& line, std::size_t keep);

// Reads the next copylib line into `copylib_record`:
// - the line's bytes (carriage returns dropped) cut or filled out to 120;
// - from the first line whose columns 1-5 are digits on, reduced to the
//   program text of columns 8-72 ("*>" and that text for a comment line);
// - while `first_01_flag` is set, the first line holding " 01 ", or "01 " in
//   columns 1-3, becomes DROPPED-LINE (all 0x00) and clears the flag.
// At the end of the copylib, or when it cannot be read further, the record
// becomes END-OF-COPYLIB (all 0xFF). `copylib_read` tells which of the three
// was delivered, also for a copylib line that holds a marker's bytes.
void read_copylib(CopylibReading& copylib);

// True for a line the reading takes for the record's 01 line while
// `first_01_flag` is set: one holding " 01 ", or "01 " in columns 1-3.
bool is_record_line(std::string_view line);

inline bool is_end_of_copylib(const CopylibReading& copylib) {
  return copylib.copylib_read == CopylibRead::end_of_copylib;
}
inline bool is_dropped_line(const CopylibReading& copylib) {
  return copylib.copylib_read == CopylibRead::dropped_line;
}

}  // namespace kestril
