// Lines of a text file longer than the record they are loaded into. The
// runtime reads a line sequential file into a record of the layout's
// length: the bytes of a longer line after that length are dropped, with
// no status that the generated program sees. Spaces there lose nothing (a
// record is filled out with spaces anyway); any other byte would be lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestril {

// The first byte of a line that the runtime would drop: not a space, and
// after the first `record_length` bytes of the line's data.
struct CutLine {
  std::int64_t line = 0;    // the line it stands on, from 1
  std::int64_t offset = 0;  // its offset in the file, from 0
};

// Finds the first line of a file, given block by block, that holds a byte
// other than a space past `record_length` bytes of data, read as the
// runtime reads a line: a line ends at a line feed, every carriage return
// is dropped, and with `nul_escapes` (COB_LS_NULLS) a NUL takes the byte
// after it as data. An escape, a line's length and the counts carry over
// from one block to the next.
struct CutLineScan {
  CutLineScan(std::size_t record_length_in, bool nul_escapes_in)
      : record_length(record_length_in), nul_escapes(nul_escapes_in) {}
  void scan(std::string_view bytes);

  std::size_t record_length;
  bool nul_escapes;
  bool escaped = false;         // the last byte was an escaping NUL
  std::size_t line_length = 0;  // bytes of data of the line so far
  std::int64_t line = 1;
  std::int64_t offset = 0;  // of the first byte of the next block
  std::optional<CutLine> found;
};

}  // namespace kestril
