#include "run/berkeley_db.hpp"

#include <db.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestril {
namespace {

// Where keep_first_message puts the library's first message of a verify.
thread_local std::string* verify_messages = nullptr;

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

// Takes the first message the library gives while it verifies a file.
void keep_first_message(const DB_ENV*, const char*, const char* message) {
  std::string* first = verify_messages;
  if (first != nullptr && first->empty() && message != nullptr) *first = message;
}

// Hands `visit` every entry of the open `database` in key order, its key
// and its data, read many at a time into one buffer (bulk retrieval); false
// when the file cannot be read to its end.
template <class Visit>
bool visit_in_bulk(Database& database, Visit visit) {
  Cursor cursor;
  if (database.handle->cursor(database.handle, nullptr, &cursor.handle, 0) != 0) return false;
  std::vector<char> buffer(1 << 22);
  DBT key;
  DBT data;
  std::memset(&key, 0, sizeof key);
  std::memset(&data, 0, sizeof data);
  for (;;) {
    data.data = buffer.data();
    data.ulen = static_cast<u_int32_t>(buffer.size());
    data.flags = DB_DBT_USERMEM;
    const int result = cursor.handle->get(cursor.handle, &key, &data, DB_NEXT | DB_MULTIPLE_KEY);
    if (result == DB_NOTFOUND) return true;
    if (result == DB_BUFFER_SMALL) {
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, data.size + 4096));
      continue;
    }
    if (result != 0) return false;
    void* position = nullptr;
    DB_MULTIPLE_INIT(position, &data);
    for (;;) {
      void* key_bytes = nullptr;
      void* data_bytes = nullptr;
      u_int32_t key_size = 0;
      u_int32_t data_size = 0;
      DB_MULTIPLE_KEY_NEXT(position, &data, key_bytes, key_size, data_bytes, data_size);
      if (position == nullptr) break;
      if (!visit(std::string_view(static_cast<const char*>(key_bytes), key_size),
                 std::string_view(static_cast<const char*>(data_bytes), data_size))) {
        return false;
      }
    }
  }
}

// Counts entry `number` (from 1) among those found; the first one's place,
// key and `bytes` are kept.
void take_found(RecordsHolding& found, std::int64_t number, std::string_view key,
                std::string_view bytes) {
  if (found.records++ != 0) return;
  found.first_number = number;
  found.first_key.assign(key);
  found.first_bytes.assign(bytes);
}

// The records of the Berkeley DB file `path` (opened as for the count) for
// which `counts(key, record, bytes)` holds; what it leaves in `bytes` for
// the first of them is its `first_bytes`. Empty when the file does not open
// or cannot be read to its end.
template <class Counts>
std::optional<RecordsHolding> find_records(const std::string& path, Counts counts) {
  Database database;
  if (!open_read_only(database, path)) return std::nullopt;
  RecordsHolding found;
  std::int64_t number = 0;
  std::string bytes;
  const bool read = visit_in_bulk(database, [&](std::string_view key, std::string_view record) {
    ++number;
    if (counts(key, record, bytes)) take_found(found, number, key, bytes);
    return true;
  });
  if (!read) return std::nullopt;
  return found;
}

}  // namespace

bool is_berkeley_db_file(const std::string& path) {
  Database database;
  return open_read_only(database, path);
}

std::optional<std::int64_t> count_berkeley_db_records(const std::string& path) {
  // The entries are read in bulk, many to a call, which takes a fraction of
  // the time of a cursor step per record.
  const auto survey = survey_berkeley_db(path);
  if (!survey) return std::nullopt;
  return survey->entries;
}

std::optional<IndexedFileSurvey> survey_berkeley_db(const std::string& path) {
  Database database;
  if (!open_read_only(database, path)) return std::nullopt;
  IndexedFileSurvey survey;
  const bool read = visit_in_bulk(database, [&survey](std::string_view key, std::string_view data) {
    if (survey.entries == 0) {
      survey.shortest_key = survey.longest_key = key.size();
      survey.shortest_data = survey.longest_data = data.size();
    } else {
      survey.shortest_key = std::min(survey.shortest_key, key.size());
      survey.longest_key = std::max(survey.longest_key, key.size());
      survey.shortest_data = std::min(survey.shortest_data, data.size());
      survey.longest_data = std::max(survey.longest_data, data.size());
    }
    ++survey.entries;
    return true;
  });
  if (!read) return std::nullopt;
  return survey;
}

std::optional<std::string> verify_berkeley_db(const std::string& path) {
  DB* handle = nullptr;
  if (db_create(&handle, nullptr, 0) != 0) return std::string("cannot start the database library");
  std::string first_message;
  verify_messages = &first_message;
  handle->set_errfile(handle, nullptr);
  handle->set_errcall(handle, keep_first_message);
  // The handle is gone after verify, whatever its result.
  const int result = handle->verify(handle, path.c_str(), nullptr, nullptr, 0);
  verify_messages = nullptr;
  if (result == 0) return std::nullopt;
  if (!first_message.empty()) return first_message;
  return result == DB_VERIFY_BAD ? std::string("the file is damaged")
                                 : std::string(db_strerror(result));
}

std::optional<RecordsHolding> find_berkeley_db_records_holding(const std::string& path,
                                                               std::string_view bytes) {
  return find_records(path, [bytes](std::string_view, std::string_view record, std::string& held) {
    if (record.empty()) return false;
    held.clear();
    for (const char byte : bytes) {
      if (std::memchr(record.data(), byte, record.size()) != nullptr) held += byte;
    }
    return !held.empty();
  });
}

bool bytes_at(std::string_view record, const KeyPlace& place, std::string& bytes) {
  bytes.clear();
  for (const KeyPart& part : place) {
    if (part.offset >= record.size()) return false;
    const std::string_view there = record.substr(part.offset, part.length);
    bytes.append(there);
    if (there.size() != part.length) return false;
  }
  return true;
}

std::optional<RecordsHolding> find_berkeley_db_keys_elsewhere(const std::string& path,
                                                              const KeyPlace& place) {
  return find_records(path,
                      [&place](std::string_view filed, std::string_view record, std::string& there) {
                        return !bytes_at(record, place, there) || there != filed;
                      });
}

std::optional<RecordsHolding> find_berkeley_db_index_entries_elsewhere(
    const std::string& primary_path, const std::string& index_path, std::size_t primary_key_length,
    const KeyPlace& place, std::int64_t every) {
  Database primary;
  Database index;
  if (!open_read_only(primary, primary_path) || !open_read_only(index, index_path)) {
    return std::nullopt;
  }
  RecordsHolding found;
  std::int64_t number = 0;
  bool looked_up = true;
  std::string there;
  const bool read = visit_in_bulk(index, [&](std::string_view filed, std::string_view points_to) {
    ++number;
    if (every > 1 && (number - 1) % every != 0) return true;
    there.clear();
    if (points_to.size() >= primary_key_length) {
      DBT primary_key;
      DBT record;
      std::memset(&primary_key, 0, sizeof primary_key);
      std::memset(&record, 0, sizeof record);
      primary_key.data = const_cast<char*>(points_to.data());
      primary_key.size = static_cast<u_int32_t>(primary_key_length);
      const int got = primary.handle->get(primary.handle, nullptr, &primary_key, &record, 0);
      if (got != 0 && got != DB_NOTFOUND) {
        looked_up = false;
        return false;
      }
      if (got == 0) {
        const std::string_view bytes(static_cast<const char*>(record.data), record.size);
        if (bytes_at(bytes, place, there) && there == filed) return true;
      }
    }
    take_found(found, number, filed, there);
    return true;
  });
  if (!read || !looked_up) return std::nullopt;
  return found;
}

std::optional<RecordsHolding> find_berkeley_db_blank_records(const std::string& path,
                                                             std::size_t record_length) {
  return find_records(path, [record_length](std::string_view, std::string_view record,
                                            std::string& blank) {
    const bool spaces = record.find_first_not_of(' ') == std::string_view::npos;
    const bool nuls = !record.empty() && record.size() >= record_length &&
                      record.find_first_not_of('\0') == std::string_view::npos;
    if (!spaces && !nuls) return false;
    blank.assign(1, spaces ? ' ' : '\0');
    return true;
  });
}

}  // namespace kestril
