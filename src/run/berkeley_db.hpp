// Reading GnuCOBOL's indexed files through Berkeley DB, the engine that
// holds them here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestril {

// Where the runtime takes a key from in each record: one part for a key
// that is one item, a part for each item of a split key, whose bytes the
// key holds one after the other.
struct KeyPart {
  std::size_t offset = 0;  // from the record's first byte, from 0
  std::size_t length = 0;
};
using KeyPlace = std::vector<KeyPart>;

// The bytes of `record` at `place`, one part after the other; false when
// the record is too short to hold them all (`bytes` then holds what it has).
bool bytes_at(std::string_view record, const KeyPlace& place, std::string& bytes);

// The number of records in the Berkeley DB file `path`, opened read-only
// and by itself, as GnuCOBOL opens it; empty when the file does not open as
// a Berkeley DB file (missing, unreadable, or another engine's file).
std::optional<std::int64_t> count_berkeley_db_records(const std::string& path);

// The records of an indexed file that hold one of a set of bytes: how
// many, and the first of them in key order.
struct RecordsHolding {
  std::int64_t records = 0;       // records that hold one of the bytes
  std::int64_t first_number = 0;  // the first one's place in key order, from 1
  std::string first_key;          // its key bytes
  std::string first_bytes;        // which of the bytes it holds, in the set's order
};

// The records of the Berkeley DB file `path` (opened as for the count) whose
// data hold one of `bytes`; empty when it does not open or cannot be read
// to its end.
std::optional<RecordsHolding> find_berkeley_db_records_holding(const std::string& path,
                                                               std::string_view bytes);

// The records of the Berkeley DB file `path` (opened as for the count) that
// a line sequential LOAD skips as blank once written as a line: all spaces
// (none at all included), or all NULs and at least `record_length` bytes
// long (a shorter one is filled out with spaces when read back). The first
// one's bytes are " " or a NUL. Empty when it does not open or cannot be
// read to its end.
std::optional<RecordsHolding> find_berkeley_db_blank_records(const std::string& path,
                                                             std::size_t record_length);

// The records of the Berkeley DB file `path` (opened as for the count) that
// are not filed under their bytes at `place`, where the runtime takes a
// record's key from: a record too short to hold them counts too. The first
// one's bytes there (as many as it has) are `first_bytes`. Empty when it
// does not open or cannot be read to its end.
std::optional<RecordsHolding> find_berkeley_db_keys_elsewhere(const std::string& path,
                                                              const KeyPlace& place);

// Of every `every`-th entry of the alternate index `index_path` (the first,
// then one in `every`), those whose key is not the bytes at `place` of the
// record they point to in the primary file `primary_path` (its primary key
// the first `primary_key_length` bytes of the entry's data); an entry whose
// record is not there, or is too short, counts too. `first_number` is the
// first such entry's place in the index, `first_key` its key, `first_bytes`
// its record's bytes at `place`. Empty when either does not open or cannot
// be read to its end.
std::optional<RecordsHolding> find_berkeley_db_index_entries_elsewhere(
    const std::string& primary_path, const std::string& index_path,
    std::size_t primary_key_length, const KeyPlace& place, std::int64_t every);

// True when `path` opens as a Berkeley DB file, read-only.
bool is_berkeley_db_file(const std::string& path);

// What one file of an indexed file holds: its entries (a record of the
// primary file, or one entry of an alternate index, duplicates each counted)
// and the shortest and longest key and data of them (0 when it is empty).
// In GnuCOBOL's primary file the key is the primary key and the data the
// record; in an alternate index the key is the alternate key and the data
// the record's primary key (followed by 4 bytes of its own for a key WITH
// DUPLICATES).
struct IndexedFileSurvey {
  std::int64_t entries = 0;
  std::size_t shortest_key = 0;
  std::size_t longest_key = 0;
  std::size_t shortest_data = 0;
  std::size_t longest_data = 0;
};

// Reads every entry of the Berkeley DB file `path`, read-only and by itself;
// empty when it does not open as a Berkeley DB file or cannot be read to
// its end.
std::optional<IndexedFileSurvey> survey_berkeley_db(const std::string& path);

// Berkeley DB's own verification of the file `path` (DB->verify): its pages,
// its tree and the order of its keys. Empty when the file is sound,
// otherwise the library's first message, or a word of ours when it gave
// none.
std::optional<std::string> verify_berkeley_db(const std::string& path);

}  // namespace kestril
