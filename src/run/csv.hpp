// CSV as RFC 4180 writes it, with line feeds for line ends: a field is
// quoted only where it holds a comma, a double quote, a carriage return or a
// line feed, a double quote inside it doubled. Bytes are taken as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/byte_stream.hpp"

namespace kestril {

// Appends `value` to `line` as one CSV field.
void append_csv_field(std::string& line, std::string_view value);

// The records of a CSV file, one at a time. A carriage return before a line
// feed outside quotes is part of the line end; lines without any byte are
// passed over.
class CsvReader {
 public:
  explicit CsvReader(ByteStream& bytes) : bytes_(bytes) {}

  enum class Result { record, end, bad, read_failure };
  // The next record's fields; `line` is the line it begins on. With bad,
  // `problem` says what is wrong at that line.
  Result next(std::vector<std::string>& fields, long& line, std::string& problem);

 private:
  // At the start of the text: passes over a byte order mark, which some
  // spreadsheets write first, so that a quoted first field is read as
  // quoted. Returns the bytes that only began like one: the first field's.
  std::string pass_byte_order_mark();
  // Passes over blank lines to the next record and begins its first field;
  // the result when the text ends or fails first.
  std::optional<Result> begin_record(std::vector<std::string>& fields, long& line);

  ByteStream& bytes_;
  long line_ = 0;
};

}  // namespace kestril
