// The fields of the record layout for the field formats (--format=csv and
// --format=jsonl), read as the compiler reads the layout: every named
// elementary item of the first record, in order, inside its groups.
#pragma once

#include <string>
#include <string_view>

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Reads the record layout copylib at `record_layout_path` and fills
// `fields`: OCCURS n (every occurrence), OCCURS ... DEPENDING ON (the
// counting item must be a whole number of the record before the table,
// outside any OCCURS); REDEFINES, FILLER, level 66 and level 88 entries left
// out, the redefining items named in one note on standard error; a layout
// with several records: the first, with a note. Ends the run (exit status 8)
// with the copylib, the line and the field where an item has no exact
// display form (COMP-1, COMP-2, POINTER, INDEX, NATIONAL, ...) or the entry
// cannot be taken.
void analyze_record_fields(const CopylibAccess& access, FieldList& fields);

// The default reading's check before the fields are read: a layout line with
// text past column 72 has the compiler read the layout in free format, where
// that text is program text, so the fields, read as fixed format, could
// differ from the record compiled. Ends the run naming the line. The lines
// are looked at as the default reading's layout copy reads them.
void check_layout_fixed_columns(CopylibReading& copylib, Files& files, Console& console);

// The picture `picture` (repetitions such as 9(5) written out or not) read
// into `item`'s number or text form; false, with `problem` set, where it is
// no picture the field formats take. `item.number` must be set for a
// numeric usage other than DISPLAY.
bool read_picture(std::string_view picture, FieldItem& item, std::string& problem);

// The display record of `fields.items`: each item's width and offset, the
// columns in record order and their CSV headings.
void lay_out_display_record(FieldList& fields);

}  // namespace kestril
