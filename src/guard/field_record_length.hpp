// The field formats write the fields of the layout's first record: a file
// whose records are longer than that record would lose the bytes past it.
#pragma once

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

// Ends the run (exit status 8) before anything is read or written where the
// compiler makes the layout's first record shorter than the indexed file's
// longest record, which a layout of several records of other lengths gives.
void refuse_first_record_shorter_than_file(Console& console, const CompiledLayout& layout);

}  // namespace kestril
