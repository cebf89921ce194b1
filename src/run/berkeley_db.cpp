#include "run/berkeley_db.hpp"

#include <db.h>

#include <cstring>

namespace kestril {
namespace {

// Closes the handle however the count ends.
struct Database {
  DB* handle = nullptr;
  ~Database() {
    if (handle != nullptr) handle->close(handle, 0);
  }
};

struct Cursor {
  DBC* handle = nullptr;
  ~Cursor() {
    if (handle != nullptr) handle->close(handle);
  }
};

// Opens `path` read-only, by itself (no environment), of whatever access
// method it was written with; false when it is no Berkeley DB file.
bool open_read_only(Database& database, const std::string& path) {
  if (db_create(&database.handle, nullptr, 0) != 0) return false;
  // The library would report a file that is not its own on stderr.
  database.handle->set_errfile(database.handle, nullptr);
  database.handle->set_errcall(database.handle, nullptr);
  return database.handle->open(database.handle, nullptr, path.c_str(), nullptr, DB_UNKNOWN,
                               DB_RDONLY, 0) == 0;
}

}  // namespace

bool is_berkeley_db_file(const std::string& path) {
  Database database;
  return open_read_only(database, path);
}

std::optional<std::int64_t> count_berkeley_db_records(const std::string& path) {
  Database database;
  if (!open_read_only(database, path)) return std::nullopt;
  Cursor cursor;
  if (database.handle->cursor(database.handle, nullptr, &cursor.handle, 0) != 0) {
    return std::nullopt;
  }
  // Each record is visited without its data being copied.
  DBT key;
  DBT data;
  std::memset(&key, 0, sizeof key);
  std::memset(&data, 0, sizeof data);
  data.flags = DB_DBT_PARTIAL;
  key.flags = DB_DBT_PARTIAL;
  std::int64_t records = 0;
  int result = 0;
  while ((result = cursor.handle->get(cursor.handle, &key, &data, DB_NEXT)) == 0) ++records;
  if (result != DB_NOTFOUND) return std::nullopt;
  return records;
}

std::optional<RecordsHolding> find_berkeley_db_records_holding(const std::string& path,
                                                               std::string_view bytes) {
  Database database;
  if (!open_read_only(database, path)) return std::nullopt;
  Cursor cursor;
  if (database.handle->cursor(database.handle, nullptr, &cursor.handle, 0) != 0) {
    return std::nullopt;
  }
  DBT key;
  DBT data;
  std::memset(&key, 0, sizeof key);
  std::memset(&data, 0, sizeof data);
  RecordsHolding found;
  std::int64_t number = 0;
  int result = 0;
  while ((result = cursor.handle->get(cursor.handle, &key, &data, DB_NEXT)) == 0) {
    ++number;
    const std::string_view record(static_cast<const char*>(data.data), data.size);
    if (record.empty()) continue;
    bool holds = false;
    for (const char byte : bytes) {
      holds = holds || std::memchr(record.data(), byte, record.size()) != nullptr;
    }
    if (!holds) continue;
    if (found.records++ == 0) {
      found.first_number = number;
      found.first_key.assign(static_cast<const char*>(key.data), key.size);
      for (const char byte : bytes) {
        if (record.find(byte) != std::string_view::npos) found.first_bytes += byte;
      }
    }
  }
  if (result != DB_NOTFOUND) return std::nullopt;
  return found;
}

}  // namespace kestril
