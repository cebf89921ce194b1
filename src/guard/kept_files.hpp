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
// A kept copy is made under its name with this added instead, and renamed
// once it is whole and on disk: a copy of this name is never a kept file.
inline constexpr std::string_view partial_suffix = ".kestril-partial";
// Exit status of a run whose indexed file could not be kept or put back.
inline constexpr int kept_files_status = 42;
// Exit status of a LOAD or APPEND that ended with status 0 although the
// disk was full while it wrote: its indexed file is put back.
inline constexpr int disk_full_status = 48;

struct KeptFile {
  std::string path;
  bool existed = false;  // false: no file of that name before the run
  bool moved = false;    // moved aside, not copied
};

struct KeptFiles {
  std::string mode;  // LOAD or APPEND; empty when nothing is kept
  std::vector<KeptFile> files;
};

// The files of the indexed file as the runtime names them (`indexed_file_path`,
// then one per alternate key, NAME.1, NAME.2, ...: `alternate_keys` of them,
// and any further ones that exist or are kept).
std::vector<std::string> indexed_file_paths(const RunArguments& args, const DataFiles& data,
                                            Files& files, int alternate_keys);

// Keeps every file of the indexed file (indexed_file_paths()) under its
// name with `kept_suffix`: moved aside for a LOAD, which replaces the file
// anyway, copied for an APPEND (under `partial_suffix`, renamed once whole
// and on disk). A LOAD copies too a file that is not an indexed file (a
// text file named in its place, say), which the runtime must still find
// there and refuse. A name that is a symbolic link is kept as the file
// behind it. Runs with the lock on the indexed file held, so that a kept
// copy found is one that no live run will put back: it ends the run with
// `kept_files_status`, having changed nothing, and says what to do with
// each. A partial copy found is removed. A file that cannot be kept ends
// the run the same way.
KeptFiles keep_indexed_file(const RunArguments& args, const DataFiles& data, Platform& platform,
                            int alternate_keys);

// After the command: a failed or interrupted one gets the files put back
// exactly as they were (a file that did not exist is removed), and one line
// on standard error says so; a successful one gets the kept copies removed.
// A `failed_check` (what failed, "failed its check") puts the files back as
// a failed command does, whatever the command's status. A command whose
// standard error said the disk was full is told so, and counts as failed
// even when its status was 0 (the run then ends with `disk_full_status`).
void settle_indexed_file(Platform& platform, const KeptFiles& kept, const CommandEnd& end,
                         std::string_view failed_check = {});

}  // namespace kestril
