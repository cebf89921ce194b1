// Copying the record layout copylib under a generated 01 line, as the
// lenient reading reads it.
#pragma once

#include <string_view>

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Reads the record layout copylib at `record_layout_path` as the compiler
// reads it and writes its program text into the generated source, then one
// empty line: comment lines, sequence numbers and identification areas left
// out; the first record's 01 entry left out, or, where that record is an
// elementary item, written as a level-05 item of the same name and clauses;
// each reference to an item of the layout (OCCURS ... DEPENDING ON, RENAMES
// ... THRU) qualified by `record`, the generated record the copy stands
// under, so that it names the item of that copy; COPY statements left as
// they stand, for the compiler;
// each line in the columns of the copylib moved right as the default reading
// moves them (`lenient.layout_shift`), and a line too long for columns 8-72
// split between words. Each line copied is given to the layout notes
// (generate/layout_notes). Streams: one line at a time. Needs
// scan_record_layout() to have filled `lenient`. Reads the copylib by
// `access` (no search: it opens the path located) and writes `output`; a
// refusal names the line on the console and closes the copylib.
void copy_record_layout_lenient(const CopylibAccess& access, const LenientFindings& lenient,
                                GeneratedSource& output, std::string_view record);

// Reads the layout as the copy does, writing nothing: ends the run where the
// copy would, before the generated source is begun.
void check_record_layout_lenient(const CopylibAccess& access, const LenientFindings& lenient);

}  // namespace kestril
