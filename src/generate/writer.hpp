// Writing COBOL-FILE, the generated source: its open and close, and the four
// ways a line is made in COBOL-RECORD before it is written (fixed, blank,
// built and copied). Every line of the generated source goes through here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "run/run.hpp"
#include "run/text.hpp"

namespace kestril {

// The generated source's geometry, for every line maker under generate/:
// program text from column 8 to column 72; the key clauses of the generated
// SELECT from column 19, with room for 54 characters; and column 12, where a
// clause goes on that a line could not hold.
inline constexpr std::size_t text_column = 8;
inline constexpr std::size_t text_width = 65;  // columns 8-72
inline constexpr std::size_t key_column = 19;
inline constexpr std::size_t key_line_room = text_column + text_width - key_column;  // 54
inline constexpr std::size_t continuation_column = 12;

// Where a line maker writes: the generated source, and the console that a
// file error on it is reported to.
struct SourceWriter {
  GeneratedSource& output;
  Console& console;
};

// The run's generated source and console.
inline SourceWriter source_writer(Run& run) { return {run.output, run.platform}; }

// Creates (or replaces) COBOL-FILE under `cobol_file_name`; a failure ends
// the run with the file-error report.
void open_cobol_file(SourceWriter out, Files& files);

// Closes COBOL-FILE; a failure ends the run with the file-error report.
void close_cobol_file(SourceWriter out);

// Writes `cobol_record` up to its last non-space character as one line of the
// generated source; a failure ends the run with the file-error report.
void write_cobol_record(SourceWriter out);

// A fixed line: `text` with its first character in `column` (8 or more);
// columns 1-7 and 73-120 keep what they hold.
void write_fixed(SourceWriter out, int column, std::string_view text);

// A blank line: columns 8-72 made spaces.
void write_blank(SourceWriter out);

// A built line: columns 8-72 made spaces, then the pieces one after another
// from column 8, each at its full width, as far as column 72.
void write_built(SourceWriter out, std::initializer_list<Piece> pieces);

// A copied line: characters 1-113 of `line` into columns 8-120, then written.
void write_copied(SourceWriter out, std::string_view line);

}  // namespace kestril
