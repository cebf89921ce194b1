// The compiler and the copylib search try a name's extensions in other
// orders: the search "", .COB, .CBL, .CPY, .cob, .cbl, .cpy; cobc's COPY "",
// .CPY, .CBL, .COB, .cpy, .cbl, .cob. Where a place holds the name with two
// of them, the search can take another file than the shop's programs COPY.
#pragma once

#include "run/run.hpp"

namespace kestril {

// For the copylib the search has just opened (`copylib_path`, the last of
// `copylib_trials`): when it was found with an extension added, and the
// same place holds the name with an extension that cobc tries before that
// one, with other bytes, ends the run (status 8) naming both files. The
// same bytes under both names make no difference, and the run goes on.
void refuse_other_compiler_choice(const CopylibReading& copylib, Files& files, Console& console);

// cobc 3.1.2 also looks in COB_COPY_DIR before the COBCPY directories, and
// the search after them. For a copylib the search found in a COBCPY
// directory: when the COB_COPY_DIR directory, set, holds the name (as given,
// or with an extension in cobc's order) with other bytes, ends the run
// (status 8) naming both files.
void refuse_other_compiler_place(const RunArguments& args, const CopylibReading& copylib,
                                 Files& files, Console& console);

}  // namespace kestril
