// The hand-off of the field formats' program: the compile-and-run command
// between the conversions of the text file, inside the same guards as every
// run (the kept indexed file and its check, the DUMP's count check, the
// progress line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

// Appended to the name of the file a run writes (the indexed file of a LOAD
// or APPEND, the text file of a DUMP) to name the display file beside it.
inline constexpr std::string_view display_suffix = ".kestril-display";

// LOAD and APPEND: the text file read into the display file, every value
// checked, then the command run with the indexed file kept and checked
// after it for the records converted. DUMP: the command run, its display
// file written out as the text file, and its records held against the
// indexed file's count. The display file is removed
// at the end, however the run ends.
// `layout` and `held` are the compiler's lengths and the indexed file's
// count of records, as the checks before the command found them. It takes
// the run, as run_command_in_guards() does, for the command's guards.
void hand_off_fields(Run& run, const std::string& command,
                     const std::optional<CompiledLayout>& layout, std::optional<std::int64_t> held);

}  // namespace kestril
