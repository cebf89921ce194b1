// Fuzzes the copylib reader with the SELECT analysis: the input is the SELECT
// copylib. A run that the analysis ends with its error stop is a normal
// outcome; a crash, a sanitizer report or a broken check below is a fault.
// When the analysis succeeds the key lines are also written into a source.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/select.hpp"
#include "fuzz/source_checks.hpp"
#include "support/source.hpp"

namespace {

using kestril::fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestril::fuzzing::AnalysisRun analysis(data, size, "SEL");
  kestril::Run& run = analysis.run;
  kestril::move("SEL", run.args.arg_select_copylib.span());

  if (!analysis.analyse([](kestril::Run& run) {
        kestril::analyze_select(kestril::copylib_access(run), run.tables);
      })) {
    return 0;
  }

  // The key table ends with the one period of the SELECT entry: the copylib's
  // own periods were made spaces before the key clauses were taken.
  const std::string_view keys = kestril::without_trailing_spaces(run.tables.key_table.view());
  check(!keys.empty() && keys.back() == '.', "key table does not end with a period", keys);
  check(keys.find('.') == keys.size() - 1, "key table holds a second period", keys);

  const std::vector<std::string> lines = analysis.generate();

  // The key lines follow the ACCESS MODE line up to the next empty line; a
  // clause too long for one line is continued, never cut short.
  std::string source;
  for (const std::string& line : lines) source += line + "\n";
  std::string written_keys;
  for (const std::string& line : kestril::testing::key_lines(source)) {
    check(!line.starts_with("(no line"), "no ACCESS MODE line");
    check(line.size() <= 72, "key line past column 72", line);
    written_keys += line;
  }
  check(kestril::fuzzing::without_spaces(written_keys) == kestril::fuzzing::without_spaces(keys),
        "key lines differ from the key table", written_keys);
  return 0;
}
