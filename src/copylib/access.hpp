// What reading a copylib reaches of the run: the arguments a search looks by
// (the places, the OS name), the copylib being read, the files it opens, the
// console its notes and errors go to, and the hint a failed search shows.
// The readings' steps that find and read a copylib take it in place of the
// whole run; the other parts of the run they fill are given beside it.
#pragma once

#include <functional>

#include "run/run.hpp"

namespace kestril {

struct CopylibAccess {
  const RunArguments& args;
  CopylibReading& copylib;
  Files& files;
  Console& console;
  // Shown before the not-found error of a search: which arguments the run
  // was not given and where the search looked. It reads the command line,
  // which is the run's, not the copylib's.
  std::function<void()> not_found_hint;
};

// The copylib access of `run`, with the run's hint for a failed search.
CopylibAccess copylib_access(Run& run);

}  // namespace kestril
