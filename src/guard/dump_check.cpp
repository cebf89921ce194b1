#include "guard/dump_check.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {
namespace {

std::string path_of(const Field80& field) {
  return std::string(without_trailing_spaces(field.view()));
}

std::string records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

constexpr std::string_view mismatch =
    "; the record layout probably does not match the indexed file";

}  // namespace

DumpCheck begin_dump_check(Run& run, std::optional<std::int64_t> counted) {
  DumpCheck check;
  if (is_blank(run.arg_isam_path.view()) || is_blank(run.arg_seq_path.view())) return check;
  // The text file is followed for the progress line even where the indexed
  // file cannot be counted; without it there is nothing to check against.
  check.text_file = run.platform.follow_file(path_of(run.arg_seq_path));
  if (check.text_file) {
    check.held = counted ? counted : run.platform.count_indexed_records(path_of(run.arg_isam_path));
  }
  return check;
}

bool dump_runs_past(DumpCheck& check) {
  if (!check.text_file) return false;
  if (const auto written = check.text_file->line_feeds()) check.written = *written;
  return check.held && check.written > *check.held;
}

void finish_dump_check(Run& run, DumpCheck& check, const CommandEnd& end) {
  if (!check.held || end.interrupted_by != 0) return;
  const std::string text_path = path_of(run.arg_seq_path);
  const std::string isam_path = path_of(run.arg_isam_path);
  if (end.stopped) {
    run.return_code = dump_stopped_status;
    report(run, "DUMP stopped: " + text_path + " got " + records(check.written) +
                    ", more than the " + records(*check.held) + " " + isam_path + " holds" +
                    std::string(mismatch));
    return;
  }
  if (end.exit_status != 0) return;
  const auto written = check.text_file->line_feeds();
  if (!written || *written == *check.held) return;
  run.return_code = dump_count_status;
  report(run, "DUMP wrote " + records(*written) + " to " + text_path + " but " + isam_path +
                  " holds " + records(*check.held) + std::string(mismatch));
}

}  // namespace kestril
