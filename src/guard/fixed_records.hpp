// The text file of --format=fixed: records of the layout's length, one
// after another, without line ends (a record sequential file). The length
// is the compiler's: the generated source is translated to C and the text
// file's record lengths read there, so that every USAGE, OCCURS and FD
// clause counts as the runtime will count it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

// The record lengths that the C translation of a generated program gives
// its text file, SEQ-FILE; empty when they are not there.
struct RecordLengths {
  std::int64_t shortest = 0;
  std::int64_t longest = 0;
};
std::optional<RecordLengths> seq_file_record_lengths(std::string_view c_source);

// For --format=fixed, before anything of the data files is touched: takes
// the text file's record length from `layout`, the compiler's translation
// made for the checks, or, where that gave none, translates KESTRILX.COB to
// C with `compiler` in a private directory and takes it from there. A layout whose records vary
// in length is refused (status 8); for a LOAD or APPEND a text file that is
// no whole number of records is refused (`text_file_refused_status`), with
// both numbers. Returns the record length, or empty when the translation
// failed: its messages are then on standard error and `run.return_code`
// holds its status. An interrupt meanwhile ends the run. It takes the whole
// run: it reads the arguments, the data files and the source's format, and
// sets the run's return code.
std::optional<std::int64_t> prepare_fixed_records(Run& run, const std::string& compiler,
                                                  const std::optional<CompiledLayout>& layout);

}  // namespace kestril
