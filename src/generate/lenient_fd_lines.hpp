// The lenient reading's FD lines of the generated source, made from the FD
// clauses that the lenient FD reading kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "generate/writer.hpp"
#include "run/run.hpp"

namespace kestril {

// The FD lines for the generated file `file_name` (SEQ-FILE or ISAM-FILE),
// each a line as the writer copies it into columns 8-120: the clauses kept,
// on the lines and in the columns of the copylib where they fit, or laid out
// afresh from column 12; the DEPENDING ON field qualified by that file.
// Refuses clauses that need more lines than a generated FD has: the refusal
// names line N of the FD copylib on `console`, closes the copylib being read
// and ends the run.
std::vector<std::string> lenient_fd_lines(const LenientFindings& lenient, CopylibReading& copylib,
                                          Console& console, std::string_view file_name);

// Writes those lines into the generated source (the refusal as above, on the
// writer's console).
void write_lenient_fd_lines(const LenientFindings& lenient, CopylibReading& copylib,
                            SourceWriter out, std::string_view file_name);

}  // namespace kestril
