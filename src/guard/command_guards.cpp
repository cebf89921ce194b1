/*
 * Wraps one command in its guards: the constructor begins them, run() executes the command with a
 * watcher where one is needed, and settle() collects what each guard found in a GuardedEnd.
 * guarded_exit() then weighs the findings into one status, which settle() leaves in the return
 * code or throws as a RunStop. The calls belong in that order, since settle() works on the state
 * the constructor made and on the CommandEnd that run() returned.
 */
#include "guard/command_guards.hpp"

#include "guard/data_paths.hpp"
#include "guard/true_count.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// The indexed file's files beside the primary: one per alternate key the
// compiler gives the program's file, or, where the program did not
// compile, per alternate key of the SELECT as it was read.
int alternate_keys(const StatementTables& tables, const std::optional<CompiledLayout>& layout) {
  // The layout's keys include the primary, so 3 keys there mean 2 alternate keys.
  if (layout && !layout->keys.empty()) return static_cast<int>(layout->keys.size()) - 1;
  return tables.alternate_keys;
}

std::vector<std::string> paths_of(const KeptFiles& kept) {
  std::vector<std::string> paths;
  for (const KeptFile& file : kept.files) paths.push_back(file.path);
  return paths;
}

}  // namespace

GuardedExit guarded_exit(const GuardedEnd& end) {
  if (end.interrupted_by != 0) return {128 + end.interrupted_by, true};
  if (end.kept_files_stop != 0) return {end.kept_files_stop, true};
  if (end.load_check_failed) return {load_check_status, false};
  if (end.dump_check_status != 0) return {end.dump_check_status, false};
  return {end.command_status, false};
}

// The members are initialized in the order the class declares them, and the list depends on it:
// dump_ chooses which guards begin, and paths_of(kept_) needs kept_ to be filled before
// load_check_.
CommandGuards::CommandGuards(Run& run, const std::optional<CompiledLayout>& layout,
                             std::optional<std::int64_t> held, GuardedRecords records)
    : platform_(run.platform),
      return_code_(run.return_code),
      dump_(run.args.mode == RunMode::dump),
      kept_(dump_ ? KeptFiles{}
                  : keep_indexed_file(run.args, run.data, run.platform,
                                      alternate_keys(run.tables, layout))),
      load_check_(dump_ ? LoadCheck{}
                        : begin_load_check(run.args, run.data, run.platform, layout,
                                           {.paths = paths_of(kept_),
                                            .held_before = held,
                                            .to_write = records.to_write})),
      dump_check_(dump_ ? begin_dump_check(run.args, run.data, run.platform, records, held)
                        : DumpCheck{}),
      progress_(run.args, run.data, run.platform, records.followed_path) {}

CommandEnd CommandGuards::run(const std::string& command) {
  CommandWatcher watcher;
  // With no count to hold a DUMP against and no progress to show, the watcher stays empty.
  if (dump_check_.held || progress_.shows()) {
    watcher = [this](int process_group) {
      const bool stop = dump_runs_past(dump_check_);
      progress_.update(process_group, dump_check_.written, dump_check_.held);
      return stop;
    };
  }
  // Buffered output goes out first, so that it does not turn up after what the command itself
  // writes.
  platform_.flush_output();
  const CommandEnd end = platform_.run_command(command, watcher);
  progress_.finish();
  return end;
}

void CommandGuards::settle(const CommandEnd& end) {
  // This value stays in the return code when the throw below ends the run; otherwise the weighed
  // status replaces it.
  return_code_ = end.exit_status;
  GuardedEnd found{.command_status = end.exit_status, .interrupted_by = end.interrupted_by};
  // The check comes before the kept files are settled because its result is the reason passed to
  // settle_indexed_file.
  found.load_check_failed = !finish_load_check(platform_, load_check_, end);
  // The kept files are put back or dropped whatever else is found; what
  // stops them is held here, to be weighed with the rest.
  try {
    settle_indexed_file(platform_, kept_, end, found.load_check_failed ? "failed its check" : "");
  } catch (const RunStop& stop) {
    // Holding the stop instead of letting it through lets an interrupt still outrank it in
    // guarded_exit().
    found.kept_files_stop = stop.exit_status;
  }
  found.dump_check_status = finish_dump_check(platform_, platform_, dump_check_, end);
  const GuardedExit exit = guarded_exit(found);
  // The true count is given only when the weighed status is 0, so it never stands beside a
  // failure.
  if (dump_ && dump_check_.held && exit.status == 0) {
    report_true_count(platform_, *dump_check_.held, "written to", dump_check_.text_path);
  }
  if (exit.ends_run) throw RunStop{exit.status};
  return_code_ = exit.status;
}

}  // namespace kestril
