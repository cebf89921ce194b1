/*
 * Builds a view of references into the run, which must therefore outlive the returned access.
 */
#include "copylib/access.hpp"

#include "run/hints.hpp"

namespace kestril {

CopylibAccess copylib_access(Run& run) {
  return {run.args, run.copylib, run.platform, run.platform,
          [&run] {
            hint_copylib_not_found(run.arguments.size(), run.args, run.copylib, run.platform);
          }};
}

}  // namespace kestril
