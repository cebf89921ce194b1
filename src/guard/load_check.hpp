// A LOAD or APPEND that ends with status 0 is checked before its kept copy
// is removed: the runtime writes its last pages when it closes the file and
// does not fail the program when that write fails (a full disk), so that a
// run can report its records loaded and have lost them.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guard/compiled_layout.hpp"
#include "run/platform.hpp"
#include "run/run.hpp"

namespace kestril {

// Exit status of a LOAD or APPEND whose command succeeded but whose indexed
// file, checked after it, did not hold what it should: the file is put back.
inline constexpr int load_check_status = 45;

struct LoadCheck {
  bool active = false;             // the counts are known; otherwise the files are only synced
  std::string mode;                // LOAD or APPEND
  std::string text_path;           // the text file read
  std::string indexed_path;        // the indexed file, as messages name it
  std::vector<std::string> paths;  // the indexed file's files: NAME, NAME.1, ...
  std::vector<CompiledKey> keys;   // the primary key first, then one per alternate index
  std::int64_t held_before = 0;    // records before the run (none for a LOAD)
  std::optional<std::int64_t> to_write;  // records the text file gives; empty: not known
  // The count of the text file's records, made while the command runs, and
  // its end asked for when the command fails (a long file is not read to
  // its end before the indexed file is put back).
  std::future<std::optional<std::int64_t>> counting;
  std::shared_ptr<std::atomic<bool>> counting_cancelled;
  std::int64_t added = 0;  // records the run added, once checked
};

// What the indexed file is to hold after the command, as told before it.
struct LoadExpected {
  // The files kept: the primary first, then NAME.1, ...
  std::vector<std::string> paths = {};
  // The records of an APPEND's file as counted before the run; empty: they
  // are counted here.
  std::optional<std::int64_t> held_before = std::nullopt;
  // The records the text file gives, where the format tells them without a
  // count (a file of fixed records); empty: the text file is counted beside
  // the command.
  std::optional<std::int64_t> to_write = std::nullopt;
};

// Before the command: what the indexed file must hold after it.
LoadCheck begin_load_check(const RunArguments& args, const DataFiles& data, Platform& platform,
                           const std::optional<CompiledLayout>& layout,
                           const LoadExpected& expected);

// After a command that ended with status 0: syncs the files and their
// directory to disk and checks that the primary holds the records it held
// before plus those of the text file, and that each alternate index holds
// an entry for each (not more, for a key with SUPPRESS WHEN). Returns false,
// having said why on standard error, when it does not; true otherwise, also
// when there was nothing to check.
bool finish_load_check(Platform& platform, LoadCheck& check, const CommandEnd& end);

}  // namespace kestril
