// The default reading's refusal of the indicator lines of a numbered
// copylib that it cannot read as the compiler does: it keeps columns 8-72
// of every line that is not a "*" comment, so a debugging line ("D"), a
// page comment with text ("/") or a continuation line ("-") would reach the
// generated program as program text the shop's programs never see.
#pragma once

#include "run/run.hpp"

namespace kestril {

// Ends the run (status 8) where the line just read (`line`, counted from 1)
// of a numbered copylib has "D", "d", "/" or "-" in column 7 and any text
// after it, naming the copylib, the line and what to do. A "/" line without
// text, which the reading leaves blank, is taken.
void refuse_indicator_line(CopylibReading& copylib, Console& console, int line);

}  // namespace kestril
