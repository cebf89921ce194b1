#include "guard/run_lock.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include "guard/kept_files.hpp"
#include "run/stop.hpp"

namespace kestril {

void lock_generated_source(Run& run) {
  const std::string name(without_trailing_spaces(run.output.cobol_file_name.view()));
  int error = 0;
  run.output.source_lock = run.platform.lock_file(name, false, error);
  if (run.output.source_lock || error != EWOULDBLOCK) return;
  report(run, std::string(waiting_message) + name + ")");
  run.output.source_lock = run.platform.lock_file(name, true, error);
}

void lock_indexed_file(Run& run, bool exclusive) {
  if (run.data.indexed_file_path.empty()) return;
  const std::string file = run.platform.file_behind_links(run.data.indexed_file_path);
  const std::string lock = file + std::string(lock_suffix);
  int error = 0;
  run.data.indexed_file_lock = run.platform.lock_data_file(lock, !exclusive, false, error);
  if (!run.data.indexed_file_lock && error == EWOULDBLOCK) {
    report(run, "waiting for another run on " + file + " to end (it holds " + lock + ")");
    run.data.indexed_file_lock = run.platform.lock_data_file(lock, !exclusive, true, error);
  }
  if (run.data.indexed_file_lock) return;
  // No directory to hold the file: the runtime can neither read nor write
  // one there, and says so itself.
  if (error == ENOENT || error == ENOTDIR || error == ENOSYS) return;
  if (!exclusive && (error == EACCES || error == EROFS || error == EPERM)) return;
  report_stop(run,
              "cannot lock " + file + " through " + lock + " (" + std::strerror(error) +
                  "); nothing was run",
              kept_files_status);
}

}  // namespace kestril
