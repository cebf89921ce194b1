#include "run/csv.hpp"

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

CsvReader::Result CsvReader::next(std::vector<std::string>& fields, long& line,
                                  std::string& problem) {
  fields.clear();
  // A byte order mark before the first record, which some spreadsheets
  // write, is passed over, so that a quoted first field is read as quoted.
  // Bytes that begin like one and are not stay the first field's.
  std::string begun;
  if (line_ == 0 && bytes_.peek() == 0xEF) {
    begun.push_back(static_cast<char>(bytes_.get()));
    if (bytes_.peek() == 0xBB) {
      begun.push_back(static_cast<char>(bytes_.get()));
      if (bytes_.peek() == 0xBF) {
        bytes_.get();
        begun.clear();
      }
    }
  }
  if (!begun.empty()) {
    ++line_;
    line = line_;
    fields.push_back(begun);
  }
  for (; begun.empty();) {
    ++line_;
    line = line_;
    int c = bytes_.peek();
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
      fields.emplace_back();
    }
    break;
  }
  for (;;) {
    std::string& field = fields.back();
    int c = bytes_.get();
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
    return Result::record;
  }
}

}  // namespace kestril
