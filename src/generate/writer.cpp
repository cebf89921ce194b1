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

void open_cobol_file(Run& run) {
  int error = 0;
  run.output.cobol_file = run.platform.open_output(
      std::string(without_trailing_spaces(run.output.cobol_file_name.view())), error);
  if (!run.output.cobol_file) file_error_handler(run, error);
}

void close_cobol_file(Run& run) {
  const int error = run.output.cobol_file->close();
  run.output.cobol_file.reset();
  if (error != 0) file_error_handler(run, error);
}

void write_cobol_record(Run& run) {
  const int error =
      run.output.cobol_file->write_line(without_trailing_spaces(run.output.cobol_record.view()));
  if (error != 0) file_error_handler(run, error);
}

void write_fixed(Run& run, int column, std::string_view text) {
  move(std::string(static_cast<std::size_t>(column) - text_column, space) + std::string(text),
       cobol_text(run.output));
  write_cobol_record(run);
}

void write_blank(Run& run) {
  fill(cobol_text(run.output), space);
  write_cobol_record(run);
}

void write_built(Run& run, std::initializer_list<Piece> pieces) {
  fill(cobol_text(run.output), space);
  concatenate(cobol_text(run.output), pieces);
  write_cobol_record(run);
}

void write_copied(Run& run, std::string_view line) {
  move(line.substr(0, copied_width), run.output.cobol_record.span(text_column, copied_width));
  write_cobol_record(run);
}

}  // namespace kestril
