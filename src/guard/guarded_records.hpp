// What a format tells the guards of its command: the file the command
// writes or reads, and how its records are counted there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestril {

// How a DUMP's records are counted in the file its command writes: its
// lines (a line feed escaped under COB_LS_NULLS not counted); records of one
// length without line ends, told in bytes (--format=fixed); or the display
// records of the field formats, of one length, told in records.
enum class DumpCounting { lines, fixed_records, display_records };

// What a format tells the guards of its command.
struct GuardedRecords {
  // The file the command writes on a DUMP, or reads on a LOAD or APPEND,
  // which the progress line and a DUMP's count follow; empty: the text file.
  std::string followed_path;
  // How a DUMP's records are counted in it.
  DumpCounting counting = DumpCounting::lines;
  // The bytes of a record, for DumpCounting::fixed_records and
  // DumpCounting::display_records.
  std::int64_t record_length = 0;
  // On a LOAD or APPEND: the records the command is to write, where they are
  // known before it runs (a file of fixed records by its size, the field
  // formats' by their conversion); empty: the text file's lines are counted
  // beside the command.
  std::optional<std::int64_t> to_write;
};

}  // namespace kestril
