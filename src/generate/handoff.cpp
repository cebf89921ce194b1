#include "generate/handoff.hpp"

#include "generate/field_handoff.hpp"
#include "generate/field_program.hpp"
#include "guard/blank_records.hpp"
#include "guard/command_guards.hpp"
#include "guard/compiled_layout.hpp"
#include "guard/data_paths.hpp"
#include "guard/field_record_length.hpp"
#include "guard/fixed_records.hpp"
#include "guard/indexed_file_checks.hpp"
#include "guard/text_file_draft.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Write environment. A blank path removes the variable, so that the
// generated program reports it missing instead of opening a file named "".
void write_environment(Environment& environment, const std::string& name, const Field80& value) {
  const std::string_view text = without_trailing_spaces(value.view());
  if (text.empty()) {
    environment.unset_environment(name);
  } else {
    environment.set_environment(name, std::string(text));
  }
}

}  // namespace

void export_data_paths(const RunArguments& args, Environment& environment) {
  write_environment(environment, "SEQ_PATH_NAME", args.arg_seq_path);
  write_environment(environment, "ISAM_PATH_NAME", args.arg_isam_path);
}

std::string build_command(const RunArguments& args, const GeneratedSource& output,
                          Commands& commands) {
  std::string command(output.free_format_flag == flag_set ? free_format_command
                                                          : fixed_format_command);
  // A case-sensitive system finds the compiler as cobc; a site's own COBC,
  // where there is one, still wins.
  if (is_linux(args) && !commands.is_on_path("COBC")) command.replace(0, 4, "cobc");
  return command;
}

void run_command_in_guards(Run& run, const std::string& command,
                           const std::optional<CompiledLayout>& layout) {
  const bool dump = run.args.mode == RunMode::dump;
  const std::string compiler = command.substr(0, command.find(' '));
  std::optional<std::int64_t> held;
  if (layout && run.args.mode != RunMode::load) {
    held = refuse_damaged_indexed_file(run.args, run.data, run.platform, *layout);
    if (dump) note_key_byte_order(run.platform, *layout);
  }
  if (uses_fields(run.args) && layout) refuse_first_record_shorter_than_file(run.platform, *layout);
  if (uses_fields(run.args)) return hand_off_fields(run, command, layout, held);
  // An interrupt from here on waits for the command, which it ends, so that
  // the indexed file is put back before this run ends.
  run.platform.hold_interrupts();
  // What the text file cannot carry is refused before anything is changed.
  GuardedRecords records;
  if (run.args.format == Format::fixed) {
    const auto length = prepare_fixed_records(run, compiler, layout);
    if (!length) {  // the compiler has said why the source does not compile
      run.platform.release_interrupts();
      return;
    }
    records.counting = DumpCounting::fixed_records;
    records.record_length = *length;
    // A whole number of records, or the run was refused.
    if (!dump) {
      if (const auto size = run.platform.file_size(text_file_name(run.args, run.data))) {
        records.to_write = static_cast<std::int64_t>(*size) / *length;
      }
    }
  } else if (dump) {
    refuse_records_text_cannot_carry(run.args, run.data, run.platform);
    if (layout && layout->first_record > 0) {
      refuse_records_a_load_would_skip(run.args, run.data, run.platform, layout->first_record);
    }
  } else {
    // What the program keeps of a line: the layout's first record, which
    // it writes the indexed file's record from (a later, longer record
    // description only widens the area the line is read into), else the
    // text file's longest record; none where the source does not compile.
    std::optional<std::size_t> record_length;
    if (layout) {
      const std::size_t kept =
          layout->first_record > 0 ? layout->first_record : layout->text_record_max;
      if (kept > 0) record_length = kept;
    }
    refuse_lines_the_runtime_would_change(run.args, run.data, run.platform, record_length);
  }
  // A DUMP over an earlier text file writes a draft beside it, put in its
  // place only when the run ends with 0, so that a DUMP that fails leaves
  // the earlier file as it was. The program is given the draft's name
  // alone. A text file that is not there yet is written as it is: there is
  // nothing to lose, and the program's counter line names the file.
  std::optional<TextFileDraft> draft;
  const std::string text_path = text_file_name(run.args, run.data);
  if (dump && run.platform.file_exists(text_path)) {
    draft.emplace(run.platform, text_path);
    if (draft->drafted()) {
      run.platform.set_environment("SEQ_PATH_NAME",
                                   draft_name_for_runtime(run.platform, draft->path()));
      records.followed_path = draft->path();
    }
  }
  CommandGuards guards(run, layout, held, records);
  const CommandEnd end = guards.run(command);
  try {
    guards.settle(end);
  } catch (const RunStop& stop) {
    if (draft) draft->abandon(text_path, stop.exit_status);
    throw;
  }
  // The program's counter line named the draft.
  if (draft && draft->finish(text_path, run.return_code, error_stop_status)) {
    report(run.platform,
           "DUMP written whole to " + draft->path() + ", now in place of " + text_path);
  }
  run.platform.release_interrupts();
}

}  // namespace kestril
