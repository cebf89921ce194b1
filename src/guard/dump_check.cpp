#include "guard/dump_check.hpp"

#include <string>

#include "guard/data_paths.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::string bytes(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

constexpr std::string_view mismatch =
    "; the record layout probably does not match the indexed file";

// What the followed file holds so far, in records: its lines, or its bytes
// in whole records of one length.
std::optional<std::int64_t> records_written(DumpCheck& check) {
  if (check.counting == DumpCounting::lines) return check.text_file->line_feeds();
  const auto written_bytes = check.text_file->bytes();
  if (!written_bytes) return std::nullopt;
  return *written_bytes / check.record_length;
}

// The causes a count difference leaves, by the counts: the indexed file
// changed under the DUMP; more records than it holds, which a record layout
// that does not match gives; or fewer, which such a layout or a text file
// that could not be written to its end gives.
std::string causes(const DumpCheck& check, bool more, std::optional<std::int64_t> held_now) {
  if (held_now && *held_now != *check.held) {
    return "; " + check.indexed_path + " holds " + records(*held_now) +
           " now: another program changed it while the DUMP ran. Run the DUMP again while no "
           "other program writes the file";
  }
  if (more) return std::string(mismatch);
  return "; the record layout may not match the indexed file, or the disk holding " +
         check.text_path +
         " may have filled up. Check the free space and the record layout copylib";
}

}  // namespace

DumpCheck begin_dump_check(const RunArguments& args, const DataFiles& data, Platform& platform,
                           const GuardedRecords& records, std::optional<std::int64_t> counted) {
  const DumpCounting counting = records.counting;
  const std::int64_t record_length = records.record_length;
  const std::string& followed_path = records.followed_path;
  DumpCheck check;
  check.counting = counting;
  check.record_length = counting == DumpCounting::lines ? 0 : record_length;
  check.text_path = text_file_name(args, data);
  check.indexed_path = indexed_file_name(args, data);
  if (check.indexed_path.empty() || check.text_path.empty()) return check;
  if (counting != DumpCounting::lines && record_length <= 0) return check;
  // The text file is followed for the progress line even where the indexed
  // file cannot be counted; without it there is nothing to check against.
  check.text_file = platform.follow_file(followed_path.empty() ? check.text_path : followed_path);
  if (check.text_file && counting == DumpCounting::lines && runtime_escapes_with_nul(platform)) {
    check.text_file->take_nul_escapes();
  }
  if (check.text_file) {
    check.held = counted ? counted : platform.count_indexed_records(check.indexed_path);
  }
  return check;
}

bool dump_runs_past(DumpCheck& check) {
  if (!check.text_file) return false;
  if (const auto written = records_written(check)) check.written = *written;
  if (!check.held) return false;
  if (check.counting != DumpCounting::lines) {
    // A record begun past the count is past it too.
    const auto written_bytes = check.text_file->bytes();
    return written_bytes && *written_bytes > *check.held * check.record_length;
  }
  return check.written > *check.held;
}

int finish_dump_check(IndexedFiles& indexed, Console& console, DumpCheck& check,
                      const CommandEnd& end) {
  if (!check.held || end.interrupted_by != 0) return 0;
  const std::string& text_path = check.text_path;
  const std::string& isam_path = check.indexed_path;
  const bool in_bytes = check.counting == DumpCounting::fixed_records;
  if (end.stopped) {
    const auto held_now = indexed.count_indexed_records(isam_path);
    const std::string got = !in_bytes
                                ? records(check.written) + ", more than the " + records(*check.held)
                                : bytes(check.text_file->bytes().value_or(0)) + ", more than the " +
                                      records(*check.held) + " of " + bytes(check.record_length);
    report(console, "DUMP stopped: " + text_path + " got " + got + " " + isam_path + " holds" +
                        causes(check, true, held_now));
    return dump_stopped_status;
  }
  if (end.exit_status != 0) return 0;
  if (in_bytes) {
    const auto written_bytes = check.text_file->bytes();
    const std::int64_t expected = *check.held * check.record_length;
    if (!written_bytes || *written_bytes == expected) return 0;
    const auto held_now = indexed.count_indexed_records(isam_path);
    std::string line = "DUMP wrote " + bytes(*written_bytes) + " to " + text_path + " but " +
                       isam_path + " holds " + records(*check.held) + " of " +
                       bytes(check.record_length) + " (" + bytes(expected) + ")";
    if (*written_bytes % check.record_length != 0) {
      line += "; its last record is cut short";
    }
    report(console, line + causes(check, *written_bytes > expected, held_now));
    return dump_count_status;
  }
  const auto written = records_written(check);
  if (!written || *written == *check.held) return 0;
  const auto held_now = indexed.count_indexed_records(isam_path);
  report(console, "DUMP wrote " + records(*written) + " to " + text_path + " but " + isam_path +
                      " holds " + records(*check.held) +
                      causes(check, *written > *check.held, held_now));
  return dump_count_status;
}

}  // namespace kestril
