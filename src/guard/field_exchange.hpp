// The field formats' text files, CSV and JSON Lines, to and from the display
// file the generated program reads or writes: a DUMP's display file is
// written out as fields once the program has made it; a LOAD's or APPEND's
// text file is read, every value checked against its field, into a display
// file before the program runs, so that a bad value stops the run with
// nothing loaded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "guard/text_file_draft.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a LOAD or APPEND stopped by a bad value in its text file
// (nothing loaded), of a DUMP stopped by a record whose field holds no
// value of its kind, and of a display file or text file that could not be
// read or written.
inline constexpr int bad_value_status = 50;
inline constexpr int bad_record_status = 51;
inline constexpr int field_file_status = 52;

// The bytes of one record of a DUMP's display file, a record sequential
// file of fixed records: the display record and its line feed.
inline std::size_t dumped_record_length(const FieldList& fields) {
  return static_cast<std::size_t>(fields.display_length) + 1;
}

// The display records in one block of a LOAD's display file, which the
// generated program reads as one record: as many as fit in 32 KB, at most
// 128, at least one. Each is the display record and its mark ("Y" for a
// record, a space for the padding of the last block); a line feed ends the
// block.
inline int load_block_records(const FieldList& fields) {
  const int each = fields.display_length + 1;
  return std::max(1, std::min(128, 32768 / each));
}

// Writes the display file at `display_path` to the text file at
// `text_path` in `format`, by the layout's `fields`, into `draft` (the
// text file's draft, which the caller puts in place once the DUMP's check
// holds); returns the records written. Ends the run with bad_record_status
// or field_file_status, the text file (or the file of that name before the
// run) left as it was.
std::int64_t write_field_file(Platform& platform, Format format, const FieldList& fields,
                              const std::string& display_path, const std::string& text_path,
                              TextFileDraft& draft);

// Reads the text file at `text_path` in `format` into the display file at
// `display_path`, by the layout's `fields`; returns the records read. Ends the run with exit
// status 8 where the header (CSV) or a line's keys (JSON Lines) do not name
// the layout's fields, with bad_value_status at the first bad value, and
// with field_file_status where a file cannot be read or written.
std::int64_t read_field_file(Platform& platform, Format format, const FieldList& fields,
                             const std::string& text_path, const std::string& display_path);

}  // namespace kestril
