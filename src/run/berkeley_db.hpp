// Reading GnuCOBOL's indexed files through Berkeley DB, the engine that
// holds them here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestril {

// The number of records in the Berkeley DB file `path`, opened read-only
// and by itself, as GnuCOBOL opens it; empty when the file does not open as
// a Berkeley DB file (missing, unreadable, or another engine's file).
std::optional<std::int64_t> count_berkeley_db_records(const std::string& path);

// True when `path` opens as a Berkeley DB file, read-only.
bool is_berkeley_db_file(const std::string& path);

}  // namespace kestril
