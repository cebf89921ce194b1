#include "generate/field_handoff.hpp"

#include <optional>

#include "generate/field_program.hpp"
#include "guard/command_guards.hpp"
#include "guard/data_paths.hpp"
#include "guard/field_exchange.hpp"
#include "guard/field_record_length.hpp"
#include "guard/file_mapping.hpp"
#include "guard/text_file_draft.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Removes the display file when the hand-off ends, however it ends.
class DisplayFile {
 public:
  DisplayFile(Files& files, FileChanges& changes, std::string path)
      : files_(files), changes_(changes), path_(std::move(path)) {}
  ~DisplayFile() {
    if (files_.file_exists(path_)) changes_.remove_file(path_);
  }
  DisplayFile(const DisplayFile&) = delete;
  DisplayFile& operator=(const DisplayFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  Files& files_;
  FileChanges& changes_;
  std::string path_;
};

}  // namespace

void hand_off_fields(Run& run, const std::string& command,
                     const std::optional<CompiledLayout>& layout,
                     std::optional<std::int64_t> held) {
  const bool dump = run.args.mode == RunMode::dump;
  if (dump && layout) {
    refuse_records_shorter_than_first(run.platform, *layout, run.data.fields,
                                      indexed_file_name(run.args, run.data));
  }
  const std::string text_path = text_file_name(run.args, run.data);
  const std::string written = dump ? text_path : indexed_file_name(run.args, run.data);
  // Beside the file written, as the runtime names that file; the program is
  // given it by its absolute name, which the runtime does not map again.
  const std::string display_path = written + std::string(display_suffix);
  if (run.platform.file_exists(display_path)) {
    error_stop(run, {"Error: " + display_path +
                     " is in the way: a display file an earlier run left; remove it"});
  }
  // Given to the program absolute, so that the runtime opens it where this
  // run makes or reads it.
  run.platform.set_environment(
      std::string(display_path_variable),
      absolute_runtime_name(run.platform, display_path, "the display file"));
  run.platform.hold_interrupts();
  const DisplayFile display(run.platform, run.platform, display_path);
  GuardedRecords records;
  records.followed_path = display_path;
  records.counting = DumpCounting::display_records;
  records.record_length = static_cast<std::int64_t>(dumped_record_length(run.data.fields));
  // Every record of the text file goes into the display file, and from it
  // into the indexed file: the conversion tells how many the LOAD writes.
  if (!dump)
    records.to_write =
        read_field_file(run.platform, run.args.format, run.data.fields, text_path, display_path);
  // The DUMP's text is written beside the text file, and put in its place
  // only once the DUMP's check holds: a DUMP that fails leaves the earlier
  // file of that name as it was.
  std::optional<TextFileDraft> draft;
  if (dump) draft.emplace(run.platform, text_path);
  CommandGuards guards(run, layout, held, records);
  const CommandEnd end = guards.run(command);
  if (dump && end.exit_status == 0 && !end.stopped && end.interrupted_by == 0) {
    write_field_file(run.platform, run.args.format, run.data.fields, display_path, text_path,
                     *draft);
  }
  try {
    guards.settle(end);
  } catch (const RunStop& stop) {
    if (draft) draft->abandon(text_path, stop.exit_status);
    throw;
  }
  if (draft) draft->finish(text_path, run.return_code, field_file_status);
  run.platform.release_interrupts();
}

}  // namespace kestril
