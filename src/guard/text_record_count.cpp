/*
 * Counts the lines of a text file that would become records, reading it in blocks and keeping only
 * counters and flags for the current line, so a line may span blocks. take() feeds bytes in,
 * end_line() judges and resets the line at each line feed, and records() judges an unfinished last
 * line without changing any state.
 */
#include "guard/text_record_count.hpp"

#include <vector>

#include "guard/text_records.hpp"

namespace kestril {

void TextRecordCounter::take(std::string_view bytes) {
  for (const char byte : bytes) {
    if (escaped_) {
      // The escaped byte skips the tests below and is stored whatever it is: with escapes on, A
      // NUL LF B LF is one line of two escaped-or-plain letters and a kept line feed.
      escaped_ = false;
    } else if (byte == '\0' && nulls_escaped_) {
      escaped_ = true;
      continue;
    } else if (byte == '\r') {
      continue;
    } else if (byte == '\n') {
      end_line();
      continue;
    }
    // Bytes past the record length leave the flags alone, so text beyond the cut cannot make a
    // blank record count.
    if (stored_ < record_length_) {
      ++stored_;
      if (byte != ' ') all_spaces_ = false;
      if (byte != '\0') all_nuls_ = false;
    }
  }
}

void TextRecordCounter::end_line() {
  // The record is filled out with spaces: all low-values only when the line
  // filled it with NUL bytes.
  const bool low_values = all_nuls_ && stored_ == record_length_ && stored_ > 0;
  if (!all_spaces_ && !low_values) ++records_;
  stored_ = 0;
  all_spaces_ = true;
  all_nuls_ = true;
}

std::int64_t TextRecordCounter::records() const {
  // Bytes after the last line feed make a record when any was kept.
  if (stored_ == 0) return records_;
  const bool low_values = all_nuls_ && stored_ == record_length_;
  return records_ + (all_spaces_ || low_values ? 0 : 1);
}

std::optional<std::int64_t> count_records_to_write(Files& files, Environment& environment,
                                                   const std::string& path,
                                                   std::size_t record_length,
                                                   const std::atomic<bool>* cancelled) {
  if (!files.is_regular_file(path)) return std::nullopt;
  int error = 0;
  auto input = files.open_input(path, error);
  if (!input) return std::nullopt;
  TextRecordCounter counter(record_length, runtime_escapes_with_nul(environment));
  std::vector<char> buffer(1 << 20);
  long count = 0;
  while ((count = input->read(buffer)) > 0) {
    if (cancelled != nullptr && cancelled->load()) return std::nullopt;
    counter.take(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  }
  input->close();
  // A negative count is a failed read: no partial count is given out.
  if (count < 0) return std::nullopt;
  return counter.records();
}

}  // namespace kestril
