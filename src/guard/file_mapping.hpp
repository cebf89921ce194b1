// The name under which the runtime opens a file: GnuCOBOL does not open the
// name its ASSIGN field holds, but maps it first through the environment
// (DD_name, dd_name, name, for the whole name or for the first directory of
// a path) and puts COB_FILE_PATH before a name that is not absolute. The
// guards keep, check, lock and put back the file the runtime will write, so
// they map the name the same way, from the environment the command inherits.
#pragma once

#include <string>
#include <string_view>

#include "run/platform.hpp"

namespace kestril {

struct MappedName {
  // The name the runtime opens; empty when it cannot be told.
  std::string path;
  // Why the name cannot be told, for a message; empty when it can.
  std::string refusal;
};

// Maps `name` (an ASSIGN value without its trailing spaces) as GnuCOBOL
// 3.1.2's runtime does on every open of the file, with the environment of
// `platform`. A mapping that depends on what cannot be known before the
// program runs (its process id in COB_FILE_PATH, or a runtime configuration
// file that sets the file path, the name mangling or environment variables)
// is refused rather than guessed.
MappedName runtime_file_name(Platform& platform, std::string_view name);

// True when `first` and `second` name one file: the same file on disk, or,
// where one does not exist yet, the same path once "." and ".." are taken
// out.
bool names_one_file(Files& files, const std::string& first, const std::string& second);

// `path` made absolute, so that the runtime's mapping of names
// (COB_FILE_PATH before a relative name, DD_name variables for its first
// directory) leaves the file where this run makes or reads it. Ends the run
// (exit status 8), naming the file as `what` ("the display file"), where it
// has no absolute name, its mapping cannot be told, or the runtime would
// still open it under another name.
std::string absolute_runtime_name(Platform& platform, const std::string& path,
                                  std::string_view what);

}  // namespace kestril
