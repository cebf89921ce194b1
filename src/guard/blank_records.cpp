/*
 * Asks the platform for records of the indexed file that are blank throughout and, when there are
 * some, builds one message about them and hands it to report_stop with record_not_text_status.
 */
#include "guard/blank_records.hpp"

#include "guard/data_paths.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {

void refuse_records_a_load_would_skip(const RunArguments& args, const DataFiles& data,
                                      Platform& platform, std::size_t record_length) {
  const std::string isam_path = indexed_file_name(args, data);
  const std::string text_path = text_file_name(args, data);
  // Both names are needed, one to search and one for the message, so without either the check is
  // passed over.
  if (isam_path.empty() || text_path.empty()) return;
  const auto found = platform.find_indexed_blank_records(isam_path, record_length);
  if (!found || found->records == 0) return;
  const bool spaces = found->first_bytes == " ";
  std::string line = "DUMP not run: " + first_record_named(*found, isam_path) + " is all " +
                     (spaces ? "spaces" : "low-values (x\"00\")");
  if (found->records > 1) {
    // The record already named is left out: with 3 found, the line goes on with "and 2 more
    // records are".
    const std::int64_t more = found->records - 1;
    line += ", and " + std::to_string(more) +
            (more == 1 ? " more record is" : " more records are") + " all spaces or low-values";
  }
  line +=
      ". A LOAD skips such a line as blank, so the record would not come back from a text "
      "file. Use --format=fixed; " +
      text_path + " was not written";
  report_stop(platform, line, record_not_text_status);
}

}  // namespace kestril
