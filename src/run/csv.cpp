/*
 * Writes single values as CSV fields and reads CSV text back into records, one byte at a time with
 * one byte of look-ahead. Each call of next() first settles where the record begins, through
 * pass_byte_order_mark() on the first call and begin_record(), then adds bytes to the last of the
 * fields until a comma, a line end or the end of the text. The line count is kept across calls: it
 * rises as a record or blank line begins and at each line feed inside quotes.
 */
#include "run/csv.hpp"

#include <utility>

namespace kestril {

void append_csv_field(std::string& line, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(value);
    return;
  }
  line.push_back('"');
  for (char c : value) {
    if (c == '"') line.push_back('"');
    line.push_back(c);
  }
  line.push_back('"');
}

// Each byte is peeked at before it is taken, so the first one that does not fit stays in the
// stream: EF BB x returns EF BB and leaves x to be read.
std::string CsvReader::pass_byte_order_mark() {
  std::string begun;
  if (bytes_.peek() != 0xEF) return begun;
  begun.push_back(static_cast<char>(bytes_.get()));
  if (bytes_.peek() != 0xBB) return begun;
  begun.push_back(static_cast<char>(bytes_.get()));
  if (bytes_.peek() != 0xBF) return begun;
  bytes_.get();
  return {};
}

std::optional<CsvReader::Result> CsvReader::begin_record(std::vector<std::string>& fields,
                                                         long& line) {
  for (;;) {
    ++line_;
    line = line_;
    const int c = bytes_.peek();
    if (c == ByteStream::read_failure) return Result::read_failure;
    if (c == ByteStream::end_of_file) return Result::end;
    if (c == '\n') {
      bytes_.get();
      continue;
    }
    if (c == '\r') {
      bytes_.get();
      if (bytes_.peek() == '\n') {
        bytes_.get();
        continue;
      }
      // A lone carriage return begins a field.
      fields.push_back("\r");
    } else {
      // next() adds to fields.back(), so a record must have one field, even an empty one, before
      // its first byte is read.
      fields.emplace_back();
    }
    return std::nullopt;
  }
}

CsvReader::Result CsvReader::next(std::vector<std::string>& fields, long& line,
                                  std::string& problem) {
  fields.clear();
  std::string begun = line_ == 0 ? pass_byte_order_mark() : std::string();
  if (!begun.empty()) {
    line = ++line_;
    fields.push_back(std::move(begun));
  } else if (const auto ended = begin_record(fields, line)) {
    return *ended;
  }
  for (;;) {
    std::string& field = fields.back();
    int c = bytes_.get();
    // A quote opens a quoted field only as its first byte; in a"b it is data.
    if (c == '"' && field.empty()) {
      // A quoted field: up to the quote that is not doubled.
      for (;;) {
        c = bytes_.get();
        if (c == ByteStream::read_failure) return Result::read_failure;
        if (c == ByteStream::end_of_file) {
          problem = "a quoted field without its closing quote";
          return Result::bad;
        }
        if (c == '"') {
          if (bytes_.peek() != '"') break;
          bytes_.get();
        }
        if (c == '\n') ++line_;
        field.push_back(static_cast<char>(c));
      }
      c = bytes_.get();
      if (c == '\r' && bytes_.peek() == '\n') c = bytes_.get();
      if (c != ',' && c != '\n' && c != ByteStream::end_of_file) {
        if (c == ByteStream::read_failure) return Result::read_failure;
        problem = "text after the closing quote of a field";
        return Result::bad;
      }
    } else {
      // Both end_of_file and read_failure are negative, so c >= 0 stops at either.
      while (c != ',' && c != '\n' && c >= 0) {
        if (c == '\r' && bytes_.peek() == '\n') {
          c = bytes_.get();
          break;
        }
        field.push_back(static_cast<char>(c));
        c = bytes_.get();
      }
      if (c == ByteStream::read_failure) return Result::read_failure;
    }
    if (c == ',') {
      fields.emplace_back();
      continue;
    }
    // A last line without a line feed is still a record; the following call finds the end.
    return Result::record;
  }
}

}  // namespace kestril
