// A LOAD or APPEND is all or nothing: the indexed file is kept as it was
// while the command runs, put back when the command fails, and the kept
// copy removed when it succeeds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// A kept file is named after its file, with this added.
inline constexpr std::string_view kept_suffix = ".kestril-kept";
// Exit status of a run whose indexed file could not be kept or put back.
inline constexpr int kept_files_status = 42;

struct KeptFile {
  std::string path;
  bool existed = false;  // false: no file of that name before the run
  bool moved = false;    // moved aside, not copied
};

struct KeptFiles {
  std::string mode;  // LOAD or APPEND; empty when nothing is kept
  std::vector<KeptFile> files;
};

// Keeps every file of the indexed file (the file itself, then one per
// alternate key, NAME.1, NAME.2, ...: as many as the key table has alternate
// keys, and any further ones that exist) under its name with `kept_suffix`:
// moved aside for a LOAD, which replaces the file anyway, copied for an
// APPEND. A LOAD copies too a file that is not an indexed file (a text file
// named in its place, say), which the runtime must still find there and
// refuse. A name that is a symbolic link is kept as the file behind it. Ends
// the run with `kept_files_status`, having changed nothing,
// when a kept copy from an earlier run is there or a file cannot be kept.
KeptFiles keep_indexed_file(Run& run);

// After the command: a failed or interrupted one gets the files put back
// exactly as they were (a file that did not exist is removed), and one line
// on standard error says so; a successful one gets the kept copies removed.
// A `failed_check` (what failed, "failed its check") puts the files back as
// a failed command does, whatever the command's status.
void settle_indexed_file(Run& run, const KeptFiles& kept, const CommandEnd& end,
                         std::string_view failed_check = {});

}  // namespace kestril
