// How many records a LOAD or APPEND writes from its text file, counted by
// the rules the runtime reads a line sequential file by and the generated
// program skips a record by, so that the indexed file can be held against
// it after the run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Counts records in text handed over piece by piece. A record is a line
// (up to a line feed, or the bytes after the last one), carriage returns
// dropped, cut at the record length and filled out with spaces; one that is
// all spaces, or all low-values, is skipped by the program and not counted.
// With `nulls_escaped` (COB_LS_NULLS) a NUL byte takes the next byte as data.
class TextRecordCounter {
 public:
  TextRecordCounter(std::size_t record_length, bool nulls_escaped)
      : record_length_(record_length), nulls_escaped_(nulls_escaped) {}
  void take(std::string_view bytes);
  // The records counted, the last line without its line feed included.
  std::int64_t records() const;

 private:
  void end_line();

  std::size_t record_length_;
  bool nulls_escaped_;
  std::int64_t records_ = 0;
  std::size_t stored_ = 0;  // bytes of the current line kept in its record
  bool all_spaces_ = true;
  bool all_nuls_ = true;
  bool escaped_ = false;  // the byte before was an escaping NUL
};

// The records the generated program will write from the text file `path`
// into a record of `record_length` bytes; empty when the file is not a
// regular file or cannot be read (a pipe, say, which must not be read here),
// or when `cancelled` is set before the count is done.
std::optional<std::int64_t> count_records_to_write(Files& files, Environment& environment,
                                                   const std::string& path,
                                                   std::size_t record_length,
                                                   const std::atomic<bool>* cancelled = nullptr);

}  // namespace kestril
