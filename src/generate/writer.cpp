/*
 * Writes the generated source one line at a time through a single record buffer. A line maker
 * fills part of the buffer and write_cobol_record sends it out, which needs open_cobol_file to
 * have succeeded first. The buffer is not reset between lines, so what a copied line leaves in
 * columns 73-120 goes out again with later fixed or built lines until something overwrites it.
 */
#include "generate/writer.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {
namespace {

constexpr std::size_t copied_width = 113;  // columns 8-120

std::span<char> cobol_text(GeneratedSource& output) {
  return output.cobol_record.span(text_column, text_width);
}

}  // namespace

void open_cobol_file(SourceWriter out, Files& files) {
  int error = 0;
  out.output.cobol_file = files.open_output(
      std::string(without_trailing_spaces(out.output.cobol_file_name.view())), error);
  if (!out.output.cobol_file) file_error_handler(out.console, out.output, error);
}

void close_cobol_file(SourceWriter out) {
  const int error = out.output.cobol_file->close();
  // Released before the error check, so the file is no longer held when the error handler runs.
  out.output.cobol_file.reset();
  if (error != 0) file_error_handler(out.console, out.output, error);
}

void write_cobol_record(SourceWriter out) {
  const int error =
      out.output.cobol_file->write_line(without_trailing_spaces(out.output.cobol_record.view()));
  if (error != 0) file_error_handler(out.console, out.output, error);
}

void write_fixed(SourceWriter out, int column, std::string_view text) {
  // Column 12 gives 12 - 8 = 4 leading spaces; a column under 8 would wrap to a huge unsigned
  // count.
  move(std::string(static_cast<std::size_t>(column) - text_column, space) + std::string(text),
       cobol_text(out.output));
  write_cobol_record(out);
}

void write_blank(SourceWriter out) {
  fill(cobol_text(out.output), space);
  write_cobol_record(out);
}

void write_built(SourceWriter out, std::initializer_list<Piece> pieces) {
  fill(cobol_text(out.output), space);
  concatenate(cobol_text(out.output), pieces);
  write_cobol_record(out);
}

void write_copied(SourceWriter out, std::string_view line) {
  move(line.substr(0, copied_width), out.output.cobol_record.span(text_column, copied_width));
  write_cobol_record(out);
}

}  // namespace kestril
