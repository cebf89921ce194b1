// The names the guards use for the run's data files: the names the runtime
// opens, as guard/run_files mapped them, so that what is counted, scanned,
// kept and checked is the file the program reads or writes.
#pragma once

#include <string>

#include "run/run.hpp"

namespace kestril {

// The indexed file as the runtime opens it; the name as given where it was
// not mapped (a run that writes its source only). Empty when the run names
// no indexed file.
std::string indexed_file_name(const RunArguments& args, const DataFiles& data);

// The text file as the runtime opens it, the same way.
std::string text_file_name(const RunArguments& args, const DataFiles& data);

}  // namespace kestril
