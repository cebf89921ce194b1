// What the compiler makes of the generated program's indexed file: the
// lengths of its records and keys, read from the C source the compiler
// translates the program into, so that they are the runtime's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/berkeley_db.hpp"
#include "run/run.hpp"

namespace kestril {

// One key of the indexed file, as the runtime keeps it.
struct CompiledKey {
  std::string name;         // the key's data name, as the compiler shows it
  std::size_t length = 0;   // the bytes of the key: the sum of its parts for a split key
  bool duplicates = false;  // WITH DUPLICATES
  bool suppressed = false;  // SUPPRESS WHEN: records may have no entry under this key
  // A part of the key is a signed binary or packed number, whose bytes do
  // not sort in the order of the numbers.
  bool bytes_not_in_numeric_order = false;
  // Where the runtime takes the key from in each record: one part, or the
  // parts of a split key in the key's order; empty where the translation
  // does not say.
  KeyPlace place = {};
};

struct CompiledLayout {
  std::size_t record_min = 0;  // the indexed file's shortest and longest record
  std::size_t record_max = 0;
  std::size_t text_record_min = 0;  // the text file's shortest and longest record
  std::size_t text_record_max = 0;
  std::size_t first_record = 0;     // ISAM-RECORD, the layout's first record; 0: not seen
  std::vector<CompiledKey> keys;    // the primary key first, then each alternate key
};

// Reads the C translation of the generated program: `program` its main
// file, `headers` the two headers beside it (global and local storage)
// together. Empty when the indexed file or its primary key is not there.
std::optional<CompiledLayout> read_compiled_layout(std::string_view program,
                                                   std::string_view headers);

// Has the compiler (`compiler`, with -F for a free-format source) translate
// the generated source `source` to C in a temporary directory of its own,
// and reads it. Empty when it cannot: the source does not compile (the
// compile-and-run command then says why), or no compiler is there.
std::optional<CompiledLayout> compile_layout(Platform& platform, std::string_view compiler,
                                             bool free_format, const std::string& source);

}  // namespace kestril
