// A generation-only run held in memory: the copylibs analysed and the source
// written, as a run does once it has taken its arguments, on the fake
// platform. For tests of what the copylibs make of the generated source.
#pragma once

#include <string>
#include <string_view>

#include "analysis/fd.hpp"
#include "analysis/select.hpp"
#include "copylib/search.hpp"
#include "driver.hpp"
#include "run/stop.hpp"
#include "support/job.hpp"

namespace kestril::testing {

struct GenerationRun : PreparedRun {
  // A run in `mode` (upper case) of the copylibs named `select`, `fd` (or
  // NOFD) and `record`, whose source is written as `output_name`; copylibs
  // are looked for on LINUX, without copylib directories.
  GenerationRun(std::string_view mode, std::string_view select, std::string_view fd,
                std::string_view record, std::string_view output_name = "OUT.COB")
      : PreparedRun(Job{.mode = std::string(mode),
                        .seq_path = "in.txt",
                        .isam_path = "out.dat",
                        .select = std::string(select),
                        .fd = std::string(fd),
                        .record = std::string(record),
                        .output_name = std::string(output_name)}) {}

  // Analyses the copylibs and writes the source; returns the exit status:
  // the return code, or that of the stop that ended the run.
  int generate() {
    try {
      analyze_select(copylib_access(run), run.tables);
      analyze_fd(copylib_access(run), run.tables);
      locate_record_copylib(copylib_access(run));
      write_and_hand_off(run);
      return run.return_code;
    } catch (const RunStop& stop) {
      return stop.exit_status;
    }
  }
};

}  // namespace kestril::testing
