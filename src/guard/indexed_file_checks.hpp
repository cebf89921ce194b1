// The checks of an indexed file against itself and against the record
// layout, made before a DUMP or an APPEND and by the CHECK mode: every file
// of it is there, each alternate index holds an entry for each record, and
// the records and keys are as long as the layout makes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "guard/compiled_layout.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a DUMP or APPEND refused by these checks before its
// command ran (nothing was run, nothing changed).
inline constexpr int file_check_refusal_status = 46;

// One check: whether it holds, and what it found, in one line that names
// the file (and, when it fails, what to do).
struct FileFinding {
  bool holds = false;
  std::string line;
};

// What the checks learnt of the indexed file.
struct IndexedFileFacts {
  std::vector<std::string> paths;       // NAME, then NAME.1, ... one per alternate key
  std::optional<std::int64_t> records;  // in the primary file, once it could be read
  std::size_t longest_record = 0;       // of the primary file's records, once read
};

// Reads each of the files `paths` through once, all at the same time (each
// by itself, read-only): their surveys, in order, empty for a file that is
// missing or cannot be read.
std::vector<std::optional<IndexedFileSurvey>> survey_files(Files& files, IndexedFiles& indexed,
                                                           const std::vector<std::string>& paths);

// Checks the indexed file `path` against `layout`, in this order: each of
// its files is there (the primary and one per alternate key); the primary
// reads as an indexed file; each alternate index holds as many entries as
// the primary holds records (not more, for a key with SUPPRESS WHEN); the
// records' lengths are within the layout's; the primary keys are as long as
// the layout's. With `verify` (the CHECK), the places of the keys are held
// (check_key_places) and each file then goes through the engine's own
// verification. With `all` false, stops at the first check that fails.
std::vector<FileFinding> check_indexed_file(Platform& platform, const std::string& path,
                                            const CompiledLayout& layout, bool verify, bool all,
                                            IndexedFileFacts& facts);

// The places of the keys, in a file of records (none for an empty file or
// a split key): the primary's records are filed under their bytes where
// the layout puts the primary key, and each alternate index's entries hold
// their records' bytes where it puts that key (a large index looked at in
// a spread sample). With `all` false, stops at the first that fails.
std::vector<FileFinding> check_key_places(Platform& platform, const std::string& path,
                                          const CompiledLayout& layout,
                                          const IndexedFileFacts& facts, bool all);

// Before a DUMP or APPEND: the checks above, without the verification; the
// first that fails ends the run with `file_check_refusal_status`, nothing
// run. A primary file that is missing, or is there but is no Berkeley DB
// file, is left to the runtime, which refuses it itself, naming it. Returns
// the primary's records.
std::optional<std::int64_t> refuse_damaged_indexed_file(const RunArguments& args,
                                                        const DataFiles& data, Platform& platform,
                                                        const CompiledLayout& layout);

// Before a DUMP: a note on standard error when the primary key holds a
// signed binary or packed number, whose records come out in the order of
// the key's bytes, not of the numbers.
void note_key_byte_order(Console& console, const CompiledLayout& layout);

}  // namespace kestril
