// Reading GnuCOBOL's indexed files through Berkeley DB, the engine that
// holds them here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/platform.hpp"

namespace kestril {

// The number of records in the Berkeley DB file `path`, opened read-only
// and by itself, as GnuCOBOL opens it; empty when the file does not open as
// a Berkeley DB file (missing, unreadable, or another engine's file).
std::optional<std::int64_t> count_berkeley_db_records(const std::string& path);

// The records of the Berkeley DB file `path` (opened as for the count) whose
// data hold one of `bytes`; empty when it does not open or cannot be read
// to its end.
std::optional<RecordsHolding> find_berkeley_db_records_holding(const std::string& path,
                                                               std::string_view bytes);

// True when `path` opens as a Berkeley DB file, read-only.
bool is_berkeley_db_file(const std::string& path);

}  // namespace kestril
