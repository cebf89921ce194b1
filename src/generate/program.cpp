#include "generate/program.hpp"

#include <string>
#include <utility>

#include "analysis/fd.hpp"
#include "analysis/lenient_fd.hpp"
#include "analysis/select.hpp"
#include "generate/fixed_format.hpp"
#include "generate/field_program.hpp"
#include "generate/handoff.hpp"
#include "generate/layout.hpp"
#include "generate/lenient_layout.hpp"
#include "generate/template.hpp"
#include "generate/writer.hpp"
#include "guard/run_files.hpp"
#include "guard/run_lock.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

constexpr std::size_t key_indent = 11;  // key text begins in column 19

}  // namespace

// One line per key clause; a clause longer than one line is continued on
// the next, broken at a space, so that no part of it is lost.
void write_key_lines(Run& run) {
  const std::string indent(key_indent, space);
  // The lenient reading lays its key lines out itself, each short enough.
  if (run.reading == Reading::lenient) {
    for (const std::string& line : run.lenient.key_lines) write_built(run, {{indent}, {line}});
    return;
  }
  for (int key_index = 1; key_index <= select_max_lines; ++key_index) {
    std::string_view remaining =
        without_trailing_spaces(table_line(std::as_const(run.key_table), key_index));
    while (!remaining.empty()) {
      std::string_view piece = remaining;
      remaining = {};
      if (piece.size() > key_line_room) {
        const auto break_at = piece.substr(0, key_line_room + 1).find_last_of(space);
        if (break_at == std::string_view::npos || break_at == 0) {
          remaining = piece.substr(key_line_room);
          piece = piece.substr(0, key_line_room);
        } else {
          remaining = piece.substr(piece.find_first_not_of(space, break_at));
          piece = piece.substr(0, break_at);
        }
      }
      write_built(run, {{indent}, {piece}});
    }
  }
}

void write_fd_lines(Run& run, std::string_view file_name) {
  if (run.reading == Reading::lenient) {
    for (const std::string& line : lenient_fd_lines(run, file_name)) write_copied(run, line);
    return;
  }
  for (int fd_index = 1; fd_index <= fd_max_lines; ++fd_index) {
    const std::string_view fd_line = table_line(std::as_const(run.fd_table), fd_index);
    if (is_blank(fd_line)) continue;
    write_copied(run, fd_line);
  }
}

void generate_program(Run& run) {
  export_data_paths(run);
  if (!is_blank(run.arg_output_name.view())) run.cobol_file_name = run.arg_output_name;
  // Creating the source over the record layout copylib would empty the
  // layout before it is copied, over a data file or another copylib would
  // lose it: each is refused, as is a FIFO or device for the indexed file.
  check_run_files(run);
  lock_generated_source(run);
  open_cobol_file(run);
  fill(run.cobol_record.span(), space);

  // The first FD lines are those of SEQ-FILE, the second those of ISAM-FILE.
  bool seq_file_fd = true;
  bool seq_record_layout = true;
  // The field formats' binary and packed items are converted, not copied.
  if (uses_fields(run)) run.binary_usage_noted = true;
  const auto rows = uses_fields(run) ? field_program_template() : program_template();
  for (const TemplateLine& line : rows) {
    switch (line.made) {
      case Made::fixed:
        if (const auto text = text_in_format(run, line)) write_fixed(run, line.column, *text);
        break;
      case Made::blank:
        write_blank(run);
        break;
      case Made::key_lines:
        write_key_lines(run);
        break;
      case Made::fd_lines:
        write_fd_lines(run, seq_file_fd ? "SEQ-FILE" : "ISAM-FILE");
        seq_file_fd = false;
        break;
      case Made::fd_end:
        fill(run.cobol_record.span(), space);
        write_fixed(run, line.column, line.text);
        break;
      case Made::record_layout:
        if (run.reading == Reading::lenient) {
          // The field formats' program holds the layout once, under
          // ISAM-RECORD; the text formats' under SEQ-RECORD, then ISAM-RECORD.
          copy_record_layout_lenient(
              run, seq_record_layout && !uses_fields(run) ? "SEQ-RECORD" : "ISAM-RECORD");
          seq_record_layout = false;
        } else {
          copy_record_layout(run);
        }
        break;
      case Made::run_mode:
        write_built(run, {{line.text}, {run.arg_run_mode.view()}, {"\"."}});
        break;
      case Made::fields:
        write_field_lines(run, line.text);
        break;
    }
  }

  close_cobol_file(run);
  hand_off(run);
}

}  // namespace kestril
