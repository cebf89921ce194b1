// The run from banner to end of job: the chain of procedures that makes one
// run. The top of the program; only main.cpp includes it.
#pragma once

#include <string>
#include <vector>

#include "run/run.hpp"

namespace kestril {

// Runs kestril with `arguments` (those after the program's name) on
// `platform`; returns the exit status for the process.
int run_kestril(Platform& platform, std::vector<std::string> arguments);

// The whole run; ends by returning normally (end of job) or by RunStop.
void main_line(Run& run);

// Reads the copylib directories, then analyses the SELECT and FD copylibs and
// locates the record layout copylib.
void initialize_copylibs(Run& run);

}  // namespace kestril
