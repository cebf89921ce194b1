// CHECK, the run mode that changes nothing: it holds the indexed file
// against itself and against the record layout, and lets the engine verify
// each of its files.
#pragma once

#include <cstdint>
#include <optional>

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a CHECK that found a check failing.
inline constexpr int check_failed_status = 47;

// Runs every check of the indexed file `arg_isam_path` against `layout`
// (the compiler's lengths of the generated program; empty when the program
// does not compile), shows one line per check on standard output and a
// summary, and sets `return_code` to check_failed_status when one fails
// (leaving it as it was when all hold).
void run_check_mode(const RunArguments& args, const DataFiles& data, Platform& platform,
                    const std::optional<CompiledLayout>& layout, std::int32_t& return_code);

}  // namespace kestril
