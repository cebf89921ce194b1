#include "generate/program.hpp"

#include <string>

#include "generate/fixed_format.hpp"
#include "generate/field_program.hpp"
#include "generate/reading_steps.hpp"
#include "generate/template.hpp"
#include "generate/writer.hpp"
#include "run/stop.hpp"

namespace kestril {

void write_program(Run& run) {
  const SourceWriter out = source_writer(run);
  open_cobol_file(out, run.platform);
  fill(run.output.cobol_record.span(), space);

  const ReadingSteps& reading = reading_steps(run.args.reading);
  // The first FD lines are those of SEQ-FILE, the second those of ISAM-FILE;
  // the field formats' program has those of ISAM-FILE alone.
  bool seq_file_fd = !uses_fields(run.args);
  bool seq_record_layout = true;
  const auto rows = uses_fields(run.args) ? field_program_template() : program_template();
  for (const TemplateLine& line : rows) {
    switch (line.made) {
      case Made::fixed:
        if (const auto text = text_in_format(run.args, line)) write_fixed(out, line.column, *text);
        break;
      case Made::blank:
        write_blank(out);
        break;
      case Made::key_lines:
        reading.write_key_lines(run);
        break;
      case Made::fd_lines:
        reading.write_fd_lines(run, seq_file_fd ? "SEQ-FILE" : "ISAM-FILE");
        seq_file_fd = false;
        break;
      case Made::fd_end:
        fill(run.output.cobol_record.span(), space);
        write_fixed(out, line.column, line.text);
        break;
      case Made::record_layout:
        // The field formats' program holds the layout once, under
        // ISAM-RECORD; the text formats' under SEQ-RECORD, then ISAM-RECORD.
        reading.copy_layout(
            run, seq_record_layout && !uses_fields(run.args) ? "SEQ-RECORD" : "ISAM-RECORD");
        seq_record_layout = false;
        break;
      case Made::run_mode:
        write_built(out, {{line.text}, {run.args.arg_run_mode.view()}, {"\"."}});
        break;
      case Made::fields:
        write_field_lines(out, run.data.fields, run.args.mode, line.text);
        break;
    }
  }

  close_cobol_file(out);
}

}  // namespace kestril
