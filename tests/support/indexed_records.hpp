// The records of an indexed file as GnuCOBOL stored them: read through
// Berkeley DB, the engine under its indexed files here, byte for byte.
#pragma once

#include <db.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestril::testing {

// Each record's key and data, in the file's order; empty when the file does
// not open.
inline std::vector<std::string> indexed_record_bytes(const std::string& path) {
  std::vector<std::string> records;
  DB* database = nullptr;
  if (db_create(&database, nullptr, 0) != 0) return records;
  if (database->open(database, nullptr, path.c_str(), nullptr, DB_UNKNOWN, DB_RDONLY, 0) != 0) {
    database->close(database, 0);
    return records;
  }
  DBC* cursor = nullptr;
  if (database->cursor(database, nullptr, &cursor, 0) == 0) {
    DBT key;
    DBT data;
    std::memset(&key, 0, sizeof key);
    std::memset(&data, 0, sizeof data);
    while (cursor->get(cursor, &key, &data, DB_NEXT) == 0) {
      records.push_back(std::string(static_cast<const char*>(key.data), key.size) + "|" +
                        std::string(static_cast<const char*>(data.data), data.size));
    }
    cursor->close(cursor);
  }
  database->close(database, 0);
  return records;
}

}  // namespace kestril::testing
