#include "generate/handoff.hpp"

#include "guard/dump_check.hpp"
#include "guard/kept_files.hpp"
#include "guard/progress.hpp"
#include "guard/run_lock.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Write environment. A blank path removes the variable, so that the
// generated program reports it missing instead of opening a file named "".
void write_environment(Run& run, const std::string& name, const Field80& value) {
  const std::string_view text = without_trailing_spaces(value.view());
  if (text.empty()) {
    run.platform.unset_environment(name);
  } else {
    run.platform.set_environment(name, std::string(text));
  }
}

}  // namespace

void export_data_paths(Run& run) {
  write_environment(run, "SEQ_PATH_NAME", run.arg_seq_path);
  write_environment(run, "ISAM_PATH_NAME", run.arg_isam_path);
}

std::string build_command(Run& run) {
  std::string command(run.free_format_flag == flag_set ? free_format_command
                                                       : fixed_format_command);
  // A case-sensitive system finds the compiler as cobc; a site's own COBC,
  // where there is one, still wins.
  if (is_linux(run) && !run.platform.is_on_path("COBC")) command.replace(0, 4, "cobc");
  return command;
}

void hand_off(Run& run) {
  if (!is_blank(run.arg_output_name.view())) {
    display_line(run, {"Cobol load/dump program file created: ", run.arg_output_name.view()});
    return;
  }
  const std::string command = build_command(run);
  const bool writes = !equals(run.arg_run_mode.view(), "DUMP");
  // Waited for before the interrupts are held: an interrupt while another
  // run holds the indexed file ends this one at once, nothing changed.
  lock_indexed_file(run, writes);
  // An interrupt from here on waits for the command, which it ends, so that
  // the indexed file is put back before this run ends.
  run.platform.hold_interrupts();
  const bool dump = equals(run.arg_run_mode.view(), "DUMP");
  const KeptFiles kept = dump ? KeptFiles{} : keep_indexed_file(run);
  DumpCheck check = dump ? begin_dump_check(run) : DumpCheck{};
  ProgressLine progress(run);
  CommandWatcher watcher;
  if (check.held || progress.shows()) {
    watcher = [&check, &progress](int process_group) {
      const bool stop = dump_runs_past(check);
      progress.update(process_group, check.written, check.held);
      return stop;
    };
  }
  run.platform.flush_output();
  const CommandEnd end = run.platform.run_command(command, watcher);
  progress.finish();
  run.return_code = end.exit_status;
  settle_indexed_file(run, kept, end);
  finish_dump_check(run, check, end);
  if (end.interrupted_by != 0) throw RunStop{128 + end.interrupted_by};
  run.platform.release_interrupts();
}

}  // namespace kestril
