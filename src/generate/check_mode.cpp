/*
 * Turns the findings about one indexed file into a report, one marked line each and then a
 * summary. The findings come from the layout check, or are a single failing one when there is no
 * layout. The count of failures picks the summary and whether the return code is touched.
 */
#include "generate/check_mode.hpp"

#include "guard/data_paths.hpp"
#include "guard/indexed_file_checks.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Both marks are eight characters wide, so the finding texts line up in one column.
constexpr std::string_view holds_mark = "ok      ";
constexpr std::string_view fails_mark = "FAILED  ";

}  // namespace

void run_check_mode(const RunArguments& args, const DataFiles& data, Platform& platform,
                    const std::optional<CompiledLayout>& layout, std::int32_t& return_code) {
  const std::string path = indexed_file_name(args, data);
  std::vector<FileFinding> findings;
  if (layout) {
    IndexedFileFacts facts;
    findings = check_indexed_file(platform, path, *layout, true, true, facts);
  } else {
    // Counted like any other finding: the summary then reads "1 of 1 check failed" and the status
    // becomes 47.
    findings.push_back({false,
                        "the copylibs do not make a program the compiler takes, so the file "
                        "cannot be held against them: a DUMP with them shows the compiler's "
                        "messages"});
  }
  int failed = 0;
  for (const FileFinding& finding : findings) {
    if (!finding.holds) ++failed;
    display_line(platform, {finding.holds ? holds_mark : fails_mark, finding.line});
  }
  const std::string checks =
      std::to_string(findings.size()) + (findings.size() == 1 ? " check" : " checks");
  display_line(platform, {framing_line});
  if (failed == 0) {
    display_line(platform, {"CHECK of ", path, ": all ", checks, " hold"});
  } else {
    display_line(platform,
                 {"CHECK of ", path, ": ", std::to_string(failed), " of ", checks, " failed"});
    return_code = check_failed_status;
  }
}

}  // namespace kestril
