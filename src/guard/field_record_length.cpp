/*
 * Ends a run with an error where the first record's fields would not match the lengths of the
 * records themselves. One check compares the layout's own numbers; the other also surveys the
 * indexed file, but only once the layout alone cannot settle the question. Both return silently
 * where the run may go on, which includes a first_record of 0.
 */
#include "guard/field_record_length.hpp"

#include <string>

#include "run/stop.hpp"

namespace kestril {

void refuse_first_record_shorter_than_file(Console& console, const CompiledLayout& layout) {
  // Equal lengths pass: a first record of 80 bytes goes on with a record_max of 80 and stops with
  // one of 100.
  if (layout.first_record == 0 || layout.first_record >= layout.record_max) return;
  error_stop(console,
             {"Error: the record layout's first record is " + std::to_string(layout.first_record) +
              " bytes and its longest " + std::to_string(layout.record_max) +
              ": --format=csv and --format=jsonl write and read the first record's fields, "
              "and the bytes past them would be lost; put the longest record first in "
              "the record layout copylib (or give a copylib of that record alone)"});
}

void refuse_records_shorter_than_first(Platform& platform, const CompiledLayout& layout,
                                       const FieldList& fields, const std::string& indexed_path) {
  if (layout.first_record == 0 || layout.record_min >= layout.first_record) return;
  for (const FieldItem& item : fields.items) {
    if (item.depending >= 0) return;  // its records are as long as their counts say
  }
  const std::optional<IndexedFileSurvey> survey = platform.survey_indexed_file(indexed_path);
  // No survey, or one without entries, lets the DUMP go on; shortest_data is compared only when
  // there are entries.
  if (!survey || survey->entries == 0 || survey->shortest_data >= layout.first_record) return;
  error_stop(platform,
             {"Error: " + indexed_path + " holds records of " +
              std::to_string(survey->shortest_data) + " bytes, shorter than the record layout's " +
              "first record (" + std::to_string(layout.first_record) +
              " bytes): --format=csv and --format=jsonl read each record as the first record's "
              "fields, and the bytes past a shorter record are not its own; DUMP this file "
              "with --format=text"});
}

}  // namespace kestril
