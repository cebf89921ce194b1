// A DUMP is checked against the indexed file it reads: the text file must
// get exactly as many records as the indexed file holds. A record layout
// that does not match the file makes the generated program skip records or
// go round the same ones for ever; the runtime cannot tell.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "guard/guarded_records.hpp"
#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a DUMP that wrote another number of records than the
// indexed file holds, and of one stopped because it wrote more. Like the
// kept-files status, above every signal number: the generated program ends
// with the number of a signal it catches (13 for SIGPIPE, 15 for SIGTERM),
// and that must not read as one of these.
inline constexpr int dump_count_status = 40;
inline constexpr int dump_stopped_status = 41;

struct DumpCheck {
  // Records in the indexed file; empty when it is not a file that can be
  // counted (missing, or not GnuCOBOL's Berkeley DB file): no check then.
  std::optional<std::int64_t> held;
  // The text file the DUMP writes; null where files cannot be followed.
  std::unique_ptr<FollowedFile> text_file;
  std::int64_t written = 0;  // records seen in the text file at the last look
  DumpCounting counting = DumpCounting::lines;
  // The bytes of a record, where the records are of one length; 0 for lines.
  std::int64_t record_length = 0;
  // The files as messages name them: the text file the user gets, and the
  // indexed file read.
  std::string text_path;
  std::string indexed_path;
};

// Counts the indexed file's records and begins to follow the file the
// command writes (`records.followed_path`; empty: the text file), counting
// its records by `records.counting` (of `records.record_length` bytes where
// they are of one length). `counted`, when given, is the count the checks
// before the DUMP made, taken in place of a second count.
DumpCheck begin_dump_check(const RunArguments& args, const DataFiles& data, Platform& platform,
                           const GuardedRecords& records,
                           std::optional<std::int64_t> counted = std::nullopt);

// The watcher's look at a running DUMP: counts the records of the text file
// so far, and is true when it holds more than the indexed file.
bool dump_runs_past(DumpCheck& check);

// After the command: a DUMP stopped by `dump_runs_past`, or one that ended
// with status 0 but wrote another number of records, is reported in one
// line on standard error; returns its exit status (dump_stopped_status,
// dump_count_status), 0 when the count holds or there is none. The line
// names the causes the counts leave: the indexed file is counted again, and
// one that another program changed while the DUMP ran is named as the cause.
int finish_dump_check(IndexedFiles& indexed, Console& console, DumpCheck& check,
                      const CommandEnd& end);

}  // namespace kestril
