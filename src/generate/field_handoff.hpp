// The hand-off of the field formats' program: the compile-and-run command
// between the conversions of the text file, inside the same guards as every
// run (the kept indexed file, the DUMP's count check, the progress line).
#pragma once

#include <string>

#include "run/run.hpp"

namespace kestril {

// Appended to the name of the file a run writes (the indexed file of a LOAD
// or APPEND, the text file of a DUMP) to name the display file beside it.
inline constexpr std::string_view display_suffix = ".kestril-display";

// LOAD and APPEND: the text file read into the display file, every value
// checked, then the command run with the indexed file kept. DUMP: the
// command run, its display file checked against the indexed file's count of
// records, then written out as the text file. The display file is removed
// at the end, however the run ends.
void hand_off_fields(Run& run, const std::string& command);

}  // namespace kestril
