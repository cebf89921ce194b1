#include "guard/dump_check.hpp"

#include <string>

#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string path_of(const Field80& field) {
  return std::string(without_trailing_spaces(field.view()));
}

std::string records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::string bytes(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

constexpr std::string_view mismatch =
    "; the record layout probably does not match the indexed file";

// What the text file holds so far, in records: its lines, or its bytes in
// whole records of --format=fixed.
std::optional<std::int64_t> records_written(DumpCheck& check) {
  if (check.record_length == 0) return check.text_file->line_feeds();
  const auto written_bytes = check.text_file->bytes();
  if (!written_bytes) return std::nullopt;
  return *written_bytes / check.record_length;
}

// The causes a count difference leaves, by the counts: the indexed file
// changed under the DUMP; more records than it holds, which a record layout
// that does not match gives; or fewer, which such a layout or a text file
// that could not be written to its end gives.
std::string causes(Run& run, const DumpCheck& check, bool more,
                   std::optional<std::int64_t> held_now) {
  const std::string isam_path = path_of(run.arg_isam_path);
  if (held_now && *held_now != *check.held) {
    return "; " + isam_path + " holds " + records(*held_now) +
           " now: another program changed it while the DUMP ran. Run the DUMP again while no "
           "other program writes the file";
  }
  if (more) return std::string(mismatch);
  return "; the record layout may not match the indexed file, or the disk holding " +
         path_of(run.arg_seq_path) +
         " may have filled up. Check the free space and the record layout copylib";
}

}  // namespace

DumpCheck begin_dump_check(Run& run, std::int64_t record_length,
                           std::optional<std::int64_t> counted) {
  DumpCheck check;
  check.record_length = record_length;
  if (is_blank(run.arg_isam_path.view()) || is_blank(run.arg_seq_path.view())) return check;
  // The text file is followed for the progress line even where the indexed
  // file cannot be counted; without it there is nothing to check against.
  check.text_file = run.platform.follow_file(path_of(run.arg_seq_path));
  if (check.text_file && record_length == 0 && runtime_escapes_with_nul(run)) {
    check.text_file->take_nul_escapes();
  }
  if (check.text_file) {
    check.held = counted ? counted : run.platform.count_indexed_records(path_of(run.arg_isam_path));
  }
  return check;
}

bool dump_runs_past(DumpCheck& check) {
  if (!check.text_file) return false;
  if (const auto written = records_written(check)) check.written = *written;
  if (!check.held) return false;
  if (check.record_length != 0) {
    // A record begun past the count is past it too.
    const auto written_bytes = check.text_file->bytes();
    return written_bytes && *written_bytes > *check.held * check.record_length;
  }
  return check.written > *check.held;
}

void finish_dump_check(Run& run, DumpCheck& check, const CommandEnd& end) {
  if (!check.held || end.interrupted_by != 0) return;
  const std::string text_path = path_of(run.arg_seq_path);
  const std::string isam_path = path_of(run.arg_isam_path);
  if (end.stopped) {
    run.return_code = dump_stopped_status;
    const auto held_now = run.platform.count_indexed_records(isam_path);
    const std::string got = check.record_length == 0
                                ? records(check.written) + ", more than the " + records(*check.held)
                                : bytes(check.text_file->bytes().value_or(0)) + ", more than the " +
                                      records(*check.held) + " of " + bytes(check.record_length);
    report(run, "DUMP stopped: " + text_path + " got " + got + " " + isam_path + " holds" +
                    causes(run, check, true, held_now));
    return;
  }
  if (end.exit_status != 0) return;
  if (check.record_length != 0) {
    const auto written_bytes = check.text_file->bytes();
    const std::int64_t expected = *check.held * check.record_length;
    if (!written_bytes || *written_bytes == expected) return;
    run.return_code = dump_count_status;
    const auto held_now = run.platform.count_indexed_records(isam_path);
    std::string line = "DUMP wrote " + bytes(*written_bytes) + " to " + text_path + " but " +
                       isam_path + " holds " + records(*check.held) + " of " +
                       bytes(check.record_length) + " (" + bytes(expected) + ")";
    if (*written_bytes % check.record_length != 0) {
      line += "; its last record is cut short";
    }
    report(run, line + causes(run, check, *written_bytes > expected, held_now));
    return;
  }
  const auto written = check.text_file->line_feeds();
  if (!written || *written == *check.held) return;
  run.return_code = dump_count_status;
  const auto held_now = run.platform.count_indexed_records(isam_path);
  report(run, "DUMP wrote " + records(*written) + " to " + text_path + " but " + isam_path +
                  " holds " + records(*check.held) +
                  causes(run, check, *written > *check.held, held_now));
}

}  // namespace kestril
