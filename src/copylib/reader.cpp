#include "copylib/reader.hpp"

#include <string>

#include "run/file_status.hpp"

namespace kestril {
namespace {

// Bytes read from the copylib at a time: the reader streams, whatever the
// copylib's length.
constexpr std::size_t copylib_block_size = 64 * 1024;

}  // namespace

LineRead take_line(CopylibReading& copylib, std::string& line, std::size_t keep) {
  CopylibBlock& block = copylib.copylib_block;
  line.clear();
  bool any = false;
  for (;;) {
    if (block.next == block.end) {
      if (block.bytes.empty()) block.bytes.resize(copylib_block_size);
      const long count = copylib.copylib_file->read(block.bytes);
      if (count < 0) return LineRead::failure;
      if (count == 0) return any ? LineRead::line : LineRead::end_of_file;
      block.next = 0;
      block.end = static_cast<std::size_t>(count);
    }
    while (block.next < block.end) {
      const char byte = block.bytes[block.next++];
      if (byte == '\n') return LineRead::line;
      // Any byte after the last line feed makes a last line, carriage
      // returns too, though they are not stored.
      any = true;
      if (byte == '\r') continue;
      if (line.size() < keep) line.push_back(byte);
    }
  }
}

void open_copylib(CopylibReading& copylib, Files& files) {
  int error = 0;
  copylib.copylib_file =
      files.open_input(std::string(without_trailing_spaces(copylib.copylib_path.view())), error);
  copylib.file_status_code = file_status_for(copylib.copylib_file ? 0 : error, OpenMode::input);
  copylib.copylib_block.next = copylib.copylib_block.end = 0;
}

void close_copylib(CopylibReading& copylib) {
  if (!copylib.copylib_file) return;
  const int error = copylib.copylib_file->close();
  copylib.copylib_file.reset();
  copylib.file_status_code = file_status_for(error, OpenMode::input);
}

bool is_record_line(std::string_view line) {
  return count_occurrences(line, " 01 ") > 0 || line.substr(0, 3) == "01 ";
}

void read_copylib(CopylibReading& copylib) {
  std::string line;
  const LineRead result = take_line(copylib, line, copylib_line_width);
  if (result != LineRead::line) {
    // A copylib that cannot be read further ends like one that has no line
    // left, so that no read loop can go on for ever.
    copylib.file_status_code = Text<2>(result == LineRead::end_of_file ? "10" : "30");
    fill(copylib.copylib_record.span(), high_value);
    copylib.copylib_read = CopylibRead::end_of_copylib;
    return;
  }
  copylib.file_status_code = Text<2>("00");
  copylib.copylib_read = CopylibRead::line;
  move(line, copylib.copylib_record.span());

  CopylibLine& record = copylib.copylib_record;
  if (is_numeric(record.view(1, 5))) copylib.numbered_flag = flag_set;
  copylib.numbered_indicator = copylib.numbered_flag == flag_set ? record.at(7) : space;
  if (copylib.numbered_flag == flag_set) {
    if (record.at(7) == '*') {
      const std::string text(record.view(8, 65));
      move("*>" + text, record.span());
    } else {
      move(record.view(8, 65), record.span());
    }
  }

  if (copylib.first_01_flag == flag_set) {
    if (is_record_line(record.view())) {
      fill(record.span(), low_value);
      copylib.copylib_read = CopylibRead::dropped_line;
      copylib.first_01_flag = flag_clear;
    }
  }
}

}  // namespace kestril
