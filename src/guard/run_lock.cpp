/*
 * Each lock is first tried without waiting, so the waiting message appears only when another run
 * really holds it, and is then asked for again in the blocking form. The result is stored in the
 * run's own state, so the lock outlasts the call.
 */
#include "guard/run_lock.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include "guard/kept_files.hpp"
#include "run/stop.hpp"

namespace kestril {

void lock_generated_source(GeneratedSource& output, FileLocks& locks, Console& console) {
  const std::string name(without_trailing_spaces(output.cobol_file_name.view()));
  int error = 0;
  output.source_lock = locks.lock_file(name, false, error);
  if (output.source_lock || error != EWOULDBLOCK) return;
  report(console, std::string(waiting_message) + name + ")");
  output.source_lock = locks.lock_file(name, true, error);
}

void lock_indexed_file(DataFiles& data, Platform& platform, bool exclusive) {
  if (data.indexed_file_path.empty()) return;
  // Links are resolved first so that runs reaching one file by different links meet at one lock: a
  // link to /d/b.dat locks /d/b.dat.kestril-lock.
  const std::string file = platform.file_behind_links(data.indexed_file_path);
  const std::string lock = file + std::string(lock_suffix);
  int error = 0;
  data.indexed_file_lock = platform.lock_data_file(lock, !exclusive, false, error);
  if (!data.indexed_file_lock && error == EWOULDBLOCK) {
    report(platform, "waiting for another run on " + file + " to end (it holds " + lock + ")");
    // The blocking call reuses `error`, so the tests below judge the last attempt.
    data.indexed_file_lock = platform.lock_data_file(lock, !exclusive, true, error);
  }
  if (data.indexed_file_lock) return;
  // No directory to hold the file: the runtime can neither read nor write
  // one there, and says so itself.
  if (error == ENOENT || error == ENOTDIR || error == ENOSYS) return;
  if (!exclusive && (error == EACCES || error == EROFS || error == EPERM)) return;
  report_stop(platform,
              "cannot lock " + file + " through " + lock + " (" + std::strerror(error) +
                  "); nothing was run",
              kept_files_status);
}

}  // namespace kestril
