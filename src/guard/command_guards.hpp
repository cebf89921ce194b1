// The guards of one compile-and-run command, the same for every format: the
// indexed file of a LOAD or APPEND kept and put back or dropped, its check
// after the command, a DUMP's count against the indexed file, the progress
// line and the watcher that drives them, and the exit status they leave.
// What differs by format is told to them in a GuardedRecords.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "guard/compiled_layout.hpp"
#include "guard/dump_check.hpp"
#include "guard/guarded_records.hpp"
#include "guard/kept_files.hpp"
#include "guard/load_check.hpp"
#include "guard/progress.hpp"
#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// What each guard found once the command had ended.
struct GuardedEnd {
  int command_status = 0;
  int interrupted_by = 0;
  // The status of a kept file that could not be kept or put back
  // (kept_files_status), or of a LOAD or APPEND that ended with status 0 on
  // a full disk (disk_full_status); 0 when the kept files were settled.
  int kept_files_stop = 0;
  bool load_check_failed = false;
  int dump_check_status = 0;  // dump_count_status, dump_stopped_status or 0
};

// The exit status a guarded command leaves the run, and whether it ends the
// run at once (nothing more shown, not even the end of job).
struct GuardedExit {
  int status = 0;
  bool ends_run = false;
};

// The order of the statuses, highest first:
// 1. an interrupt of this run: 128 + its signal, ending the run at once
//    (which then ends by that signal);
// 2. the kept files: kept_files_status (42) when they could not be put
//    back or their copies are in the way, disk_full_status (48) for a
//    status 0 on a full disk; both end the run at once;
// 3. a LOAD or APPEND that failed its check after the command:
//    load_check_status (45);
// 4. a DUMP whose count does not hold: dump_stopped_status (41) or
//    dump_count_status (40);
// 5. the command's own status.
// The refusals before the command (43, 44, 46, 50) and the conversions'
// stops (50 to 52) end the run where they are found.
GuardedExit guarded_exit(const GuardedEnd& end);

class CommandGuards {
 public:
  // Before the command, with the interrupts held and what the text file
  // cannot carry refused: keeps the indexed file of a LOAD or APPEND (each
  // of its files, one per alternate key of `layout`, or of the reading
  // where the layout is not known), begins the check of what it must hold
  // after the command and a DUMP's count, and readies the progress line.
  // `held` is the indexed file's count of records, where the checks before
  // the command made it.
  CommandGuards(Run& run, const std::optional<CompiledLayout>& layout,
                std::optional<std::int64_t> held, GuardedRecords records);
  CommandGuards(const CommandGuards&) = delete;
  CommandGuards& operator=(const CommandGuards&) = delete;

  // Runs `command` under the watcher; the progress line is cleared when it
  // ends.
  CommandEnd run(const std::string& command);

  // After the command (and, for a DUMP of a field format, after its
  // conversion): checks the indexed file of a LOAD or APPEND, puts it back
  // or drops its kept copies, checks a DUMP's count, gives the true count
  // of a run past the program's counter, and leaves the exit status of
  // guarded_exit(): in the return code, or by ending the run.
  void settle(const CommandEnd& end);

 private:
  // Made from the whole run (its arguments, data files and key tables), the
  // guards then keep only the platform and the run's return code, which
  // settle() leaves the exit status in.
  Platform& platform_;
  std::int32_t& return_code_;
  bool dump_;
  KeptFiles kept_;
  LoadCheck load_check_;
  DumpCheck dump_check_;
  ProgressLine progress_;
};

}  // namespace kestril
