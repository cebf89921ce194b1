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

// The run once its copylibs are read: the names told apart, the locks
// taken, the source written, then the name shown (with an output name) or
// the compiler's lengths read and the command run inside its guards, or the
// checks of a CHECK.
void write_and_hand_off(Run& run);

}  // namespace kestril
