#include "generate/handoff.hpp"

#include "guard/dump_check.hpp"
#include "guard/kept_files.hpp"
#include "guard/progress.hpp"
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
  // An interrupt from here on waits for the command, which it ends, so that
  // the indexed file is put back before this run ends.
  run.platform.hold_interrupts();
  const bool dump = equals(run.arg_run_mode.view(), "DUMP");
  const KeptFiles kept = dump ? KeptFiles{} : keep_indexed_file(run);
  DumpCheck check = dump ? begin_dump_check(run) : DumpCheck{};
  ProgressLine progress(run);
  // A DUMP whose indexed file cannot be counted still shows the records it
  // has written: its text file is followed for the progress line alone.
  std::unique_ptr<FollowedFile> followed;
  if (dump && !check.held && progress.shows()) {
    followed =
        run.platform.follow_file(std::string(without_trailing_spaces(run.arg_seq_path.view())));
  }
  CommandWatcher watcher;
  if (check.held || progress.shows()) {
    watcher = [&check, &progress, &followed](int process_group) {
      const bool stop = check.held && dump_runs_past(check);
      std::optional<std::int64_t> written;
      if (check.held) {
        written = check.written;
      } else if (followed) {
        written = followed->line_feeds();
      }
      progress.update(process_group, written, check.held);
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
