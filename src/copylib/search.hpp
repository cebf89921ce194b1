// Finding a copylib by name: as given, under COBCPY, under COB_COPY_DIR; in
// each place without extension, then with .COB, .CBL, .CPY and, on LINUX,
// .cob, .cbl, .cpy.
#pragma once

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Searches for `copylib_name`. Returns with COPYLIB-FILE open on the path in
// `copylib_path`, or shows the access's hint and ends the run with the
// not-found error.
void locate_copylib(const CopylibAccess& access);

// The same search, without the error: false when no place opened (the
// trials are left in `copylib_trials` for the hint).
bool find_copylib(const RunArguments& args, CopylibReading& copylib, Files& files,
                  Console& console);

// The lenient reading's COBCPY: a list of directories separated by ":" on
// LINUX and by ";" elsewhere, searched in order; empty entries are passed
// over. Each is taken whole, spaces too; a path it makes longer than
// COPYLIB-PATH holds with an extension ends the run with an error.
void take_copylib_directories(RunArguments& args, std::string_view cobcpy);

// Ends the run with the not-found error for `name` and the status of the
// last open tried.
[[noreturn]] void copylib_not_found(const CopylibReading& copylib, Console& console,
                                    const Field80& name);

// Finds the record layout copylib that `arg_record_copylib` names, keeps the
// path it opens under in `record_layout_path`, and closes it.
void locate_record_copylib(const CopylibAccess& access);

// The same, leaving the copylib open at its first line for a reader that
// reads it next, so that it is not opened twice.
void locate_record_copylib_open(const CopylibAccess& access);

// Opens the record layout copylib again, under the path it was located at,
// to read it from its first line; ends the run with the not-found error when
// it no longer opens (moved, removed or made unreadable since).
void reopen_record_copylib(CopylibReading& copylib, Files& files, Console& console);

}  // namespace kestril
