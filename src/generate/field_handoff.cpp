#include "generate/field_handoff.hpp"

#include "generate/field_program.hpp"
#include "guard/dump_check.hpp"
#include "guard/field_display_path.hpp"
#include "guard/field_exchange.hpp"
#include "guard/kept_files.hpp"
#include "guard/progress.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string path_of(const Field80& field) {
  return std::string(without_trailing_spaces(field.view()));
}

std::string records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

// Removes the display file when the hand-off ends, however it ends.
class DisplayFile {
 public:
  DisplayFile(Run& run, std::string path) : run_(run), path_(std::move(path)) {}
  ~DisplayFile() {
    if (run_.platform.file_exists(path_)) run_.platform.remove_file(path_);
  }
  DisplayFile(const DisplayFile&) = delete;
  DisplayFile& operator=(const DisplayFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  Run& run_;
  std::string path_;
};

// The records the display file holds so far: its whole records.
std::int64_t display_records(Run& run, const std::string& path) {
  const auto size = run.platform.file_size(path);
  if (!size) return 0;
  return static_cast<std::int64_t>(*size / dumped_record_length(run.fields));
}

}  // namespace

void hand_off_fields(Run& run, const std::string& command) {
  const bool dump = equals(run.arg_run_mode.view(), "DUMP");
  const std::string text_path = path_of(run.arg_seq_path);
  const std::string written = dump ? text_path : path_of(run.arg_isam_path);
  const std::string display_path = written + std::string(display_suffix);
  if (run.platform.file_exists(display_path)) {
    error_stop(run, {"Error: " + display_path +
                     " is in the way: a display file an earlier run left; remove it"});
  }
  run.platform.set_environment(std::string(display_path_variable),
                               display_path_for_runtime(run, display_path));
  run.platform.hold_interrupts();
  const DisplayFile display(run, display_path);
  if (!dump) read_field_file(run, text_path, display_path);
  const KeptFiles kept = dump ? KeptFiles{} : keep_indexed_file(run);
  std::optional<std::int64_t> held;
  if (dump && !is_blank(run.arg_isam_path.view())) {
    held = run.platform.count_indexed_records(path_of(run.arg_isam_path));
  }
  ProgressLine progress(run, display_path);
  std::int64_t written_so_far = 0;
  CommandWatcher watcher;
  if (held || progress.shows()) {
    watcher = [&](int process_group) {
      if (dump) written_so_far = display_records(run, display_path);
      progress.update(process_group, written_so_far, held);
      return held && written_so_far > *held;
    };
  }
  run.platform.flush_output();
  const CommandEnd end = run.platform.run_command(command, watcher);
  progress.finish();
  run.return_code = end.exit_status;
  settle_indexed_file(run, kept, end);
  if (end.interrupted_by != 0) throw RunStop{128 + end.interrupted_by};
  if (dump && end.stopped && held) {
    run.return_code = dump_stopped_status;
    report(run, "DUMP stopped: " + text_path + " got " + records(written_so_far) +
                    ", more than the " + records(*held) + " " + path_of(run.arg_isam_path) +
                    " holds; the record layout probably does not match the indexed file");
  }
  if (dump && end.exit_status == 0 && !end.stopped) {
    const std::int64_t count = write_field_file(run, display_path, text_path);
    if (held && count != *held) {
      run.return_code = dump_count_status;
      report(run, "DUMP wrote " + records(count) + " to " + text_path + " but " +
                      path_of(run.arg_isam_path) + " holds " + records(*held) +
                      "; the record layout probably does not match the indexed file");
    }
  }
  run.platform.release_interrupts();
}

}  // namespace kestril
