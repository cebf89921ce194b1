// The field formats write the fields of the layout's first record: a file
// whose records are longer than that record would lose the bytes past it.
#pragma once

#include <string>

#include "guard/compiled_layout.hpp"
#include "run/field_list.hpp"
#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// Ends the run (exit status 8) before anything is read or written where the
// compiler makes the layout's first record shorter than the indexed file's
// longest record, which a layout of several records of other lengths gives.
void refuse_first_record_shorter_than_file(Console& console, const CompiledLayout& layout);

// Ends a DUMP (exit status 8) before anything is read or written where the
// indexed file at `indexed_path` holds a record shorter than the layout's
// first record, which has no table DEPENDING ON a count: the program reads
// each record into the first record's fields, and the bytes past a shorter
// record are those of the record read before it. Looked for only where the
// compiler lets the file hold shorter records (RECORD VARYING, a shorter
// record of the layout).
void refuse_records_shorter_than_first(Platform& platform, const CompiledLayout& layout,
                                       const FieldList& fields, const std::string& indexed_path);

}  // namespace kestril
