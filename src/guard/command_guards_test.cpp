#include "guard/command_guards.hpp"

#include <gtest/gtest.h>

namespace kestril {
namespace {

// The exit status of a guarded command, one case a line, from the findings
// of the guards to the status and whether it ends the run at once.
TEST(GuardedExit, TheStatusesInTheirOrder) {
  struct Case {
    const char* name;
    GuardedEnd end;
    int status;
    bool ends_run;
  };
  const Case cases[] = {
      {"the command's status", {.command_status = 3}, 3, false},
      {"success", {}, 0, false},
      {"DUMP count over the command's status",
       {.command_status = 0, .dump_check_status = dump_count_status},
       dump_count_status,
       false},
      {"DUMP stopped",
       {.command_status = 137, .dump_check_status = dump_stopped_status},
       dump_stopped_status,
       false},
      {"failed check over the DUMP count",
       {.load_check_failed = true, .dump_check_status = dump_count_status},
       load_check_status,
       false},
      {"full disk ends the run", {.kept_files_stop = disk_full_status}, disk_full_status, true},
      {"kept files over a failed check",
       {.command_status = 0, .kept_files_stop = kept_files_status, .load_check_failed = true},
       kept_files_status,
       true},
      {"interrupt over the kept files",
       {.command_status = 130, .interrupted_by = 2, .kept_files_stop = kept_files_status},
       130,
       true},
      {"interrupt over the command's status",
       {.command_status = 15, .interrupted_by = 15},
       143,
       true},
  };
  for (const Case& c : cases) {
    const GuardedExit exit = guarded_exit(c.end);
    EXPECT_EQ(exit.status, c.status) << c.name;
    EXPECT_EQ(exit.ends_run, c.ends_run) << c.name;
  }
}

}  // namespace
}  // namespace kestril
