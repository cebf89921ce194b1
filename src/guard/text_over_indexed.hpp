// A text file named as one of the files of the indexed file. A DUMP creates
// its text file over whatever is there, so it would destroy the file it
// reads (the primary file emptied, or an alternate index written over with
// lines, the DUMP still ending with 0); a LOAD or APPEND moves or copies
// the indexed file's files aside before its program reads the text file,
// and the runtime then fails on it without saying why.
#pragma once

#include "run/run.hpp"

namespace kestril {

// Before a DUMP, LOAD or APPEND whose command is to run: when the text file
// (as given or as the runtime maps it) is a file of the indexed file (the
// primary, or NAME.1, ... for `alternate_keys` keys and any further one
// there), names both and ends the run, nothing written: a DUMP with the
// status of an indexed file refused before its command, a LOAD or APPEND
// with the status of a text file refused.
void refuse_text_file_over_the_indexed_file(const RunArguments& args, const DataFiles& data,
                                            Platform& platform, int alternate_keys);

}  // namespace kestril
