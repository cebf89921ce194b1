// Records that a text DUMP would write as lines its LOAD skips. The LOAD
// and APPEND loop skips a line whose record is all spaces or all
// low-values, as a blank line; a DUMP writes a record of all spaces as an
// empty line (without its trailing spaces) and one of all NULs as a line of
// NULs, so such a record would not come back, while the DUMP and the LOAD
// both counted right.
#pragma once

#include <cstddef>

#include "run/run.hpp"

namespace kestril {

// Before a text DUMP (with or without COB_LS_NULLS): when a record of the
// indexed file is all spaces, or all NULs and at least `record_length`
// bytes long (the layout's first record, which the line is compared as),
// says which (its place in key order and its primary key in hex), how many
// are, and what to do, and ends the run with the status of a record a text
// file cannot carry, the text file not written.
void refuse_records_a_load_would_skip(const RunArguments& args, const DataFiles& data,
                                      Platform& platform, std::size_t record_length);

}  // namespace kestril
