#include "guard/field_record_length.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {

void refuse_first_record_shorter_than_file(Console& console, const CompiledLayout& layout) {
  if (layout.first_record == 0 || layout.first_record >= layout.record_max) return;
  error_stop(console,
             {"Error: the record layout's first record is " + std::to_string(layout.first_record) +
              " bytes and its longest " + std::to_string(layout.record_max) +
              ": --format=csv and --format=jsonl write and read the first record's fields, "
              "and the bytes past them would be lost; put the longest record first in "
              "the record layout copylib (or give a copylib of that record alone)"});
}

}  // namespace kestril
