// The progress line shown on standard error, when it is a terminal, while
// the generated program copies records: how far a LOAD or APPEND has read
// its text file, how many records a DUMP has written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestril {

// "kestril: read 1.2 MB of 4.8 MB (25%), 0.9 MB/s": `position` bytes of a
// text file of `size` bytes read in `seconds`.
std::string reading_progress(std::uint64_t position, std::uint64_t size, double seconds);

// "kestril: 12000 of 100000 records written (12%), 4000 records/s", or
// without the total where the indexed file's count is not known.
std::string writing_progress(std::uint64_t records, std::optional<std::uint64_t> total,
                             double seconds);

// The bytes that show `text` as the progress line: from column 1, the rest
// of the line cleared, the cursor back in column 1, so that whatever the
// program shows next is written over it.
std::string progress_line(const std::string& text);

// The bytes that clear the progress line.
std::string cleared_progress_line();

}  // namespace kestril
