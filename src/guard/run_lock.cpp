#include "guard/run_lock.hpp"

#include <cerrno>
#include <string>

#include "run/stop.hpp"

namespace kestril {

void lock_generated_source(Run& run) {
  const std::string name(without_trailing_spaces(run.cobol_file_name.view()));
  int error = 0;
  run.source_lock = run.platform.lock_file(name, false, error);
  if (run.source_lock || error != EWOULDBLOCK) return;
  report(run, std::string(waiting_message) + name + ")");
  run.source_lock = run.platform.lock_file(name, true, error);
}

}  // namespace kestril
