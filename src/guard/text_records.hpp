// Records that a line sequential text file cannot carry. The runtime writes
// each record's bytes as they are and ends the line with a line feed; on
// reading it ends a line at each line feed and drops every carriage return.
// So a record that holds a line feed comes back as two, one that holds a
// carriage return comes back a byte shorter with the rest shifted. Under
// COB_LS_NULLS the runtime writes a NUL before each byte below a space and
// takes the byte after a NUL as data, and every byte comes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/berkeley_db.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a text DUMP refused, before it ran, because a record of
// the indexed file holds a line feed or a carriage return.
inline constexpr int record_not_text_status = 43;
// Exit status of a LOAD or APPEND refused, before it ran, because its text
// file cannot be loaded as it stands: a carriage return inside a line, a
// line longer than the record, or a fixed-record file that is no whole
// number of records.
inline constexpr int text_file_refused_status = 44;

// True when COB_LS_NULLS, as the runtime reads it from the environment,
// is on: "1", or true, t, on, yes, y in any letter case.
bool runtime_escapes_with_nul(Environment& environment);

// Bytes as a COBOL hexadecimal literal: x"0A41".
std::string hex_literal(std::string_view bytes);

// The first record `found` names, as a DUMP's refusal names it: "record 3
// of stock.dat (in key order; primary key x"0002")".
std::string first_record_named(const RecordsHolding& found, const std::string& isam_path);

// Before a text DUMP without COB_LS_NULLS: when a record of the indexed
// file holds a line feed or a carriage return, says which (its place in key
// order and its primary key in hex), how many do, and what to do, and ends
// the run with `record_not_text_status`, the text file not written.
void refuse_records_text_cannot_carry(const RunArguments& args, const DataFiles& data,
                                      Platform& platform);

// A carriage return of a text file that does not end its line.
struct LoneCarriageReturn {
  std::int64_t line = 0;    // the line it stands on, from 1
  std::int64_t offset = 0;  // its offset in the file, from 0
  // Not a carriage return but a NUL byte before a byte of x"20" or more,
  // which the runtime never writes under COB_LS_NULLS: the file was written
  // without it, and reading it so would drop the NUL.
  bool unescaped_nul = false;
};

// Finds the first carriage return of a file, given block by block, that is
// not followed by the line feed of a CR LF line end and is not escaped (with
// `nul_escapes`, a byte after a NUL is data, and a NUL before a byte of x"20"
// or more is found too, as the runtime would drop it). An escape or a carriage return
// at the end of one block, and the counts, carry over to the next.
struct CarriageReturnScan {
  bool nul_escapes = false;
  bool escaped = false;              // the last byte was an escaping NUL
  std::optional<std::int64_t> held;  // the offset of a carriage return not yet judged
  std::int64_t held_line = 0;
  std::int64_t line = 1;
  std::int64_t offset = 0;  // of the first byte of the next block
  std::optional<LoneCarriageReturn> found;
  void scan(std::string_view bytes);
  // At the end of the file: a carriage return held there ends no line.
  void finish();
};

// Before a LOAD or APPEND of text or fixed records: a text file that is a
// FIFO or a socket is refused with `text_file_refused_status`, since the
// checks must read it before the run and what they read would be gone for
// the program; so is a directory, which the runtime reads as a file
// without records.
void refuse_piped_text_file(const RunArguments& args, const DataFiles& data, Files& files,
                            Console& console, const std::string& text_path);

// Before a text LOAD or APPEND: a text file that the runtime would not load
// as it stands is refused with `text_file_refused_status`, naming the file,
// the line and the byte offset of the first fault; nothing is run or
// changed. The faults: a carriage return inside a line, or a NUL that
// COB_LS_NULLS never writes (either would shift the rest of the record),
// and a line longer than `record_length`, the text file's longest record as
// the compiler lays it out, whose bytes past it are not all spaces (they
// would be cut off). A text file that is a pipe is refused, one that is
// not a regular file otherwise (a device) is not read ahead.
void refuse_lines_the_runtime_would_change(const RunArguments& args, const DataFiles& data,
                                           Platform& platform,
                                           std::optional<std::size_t> record_length);

}  // namespace kestril
