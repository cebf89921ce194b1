// Fuzzes the copylib reader with the SELECT analysis: the input is the SELECT
// copylib. A run that the analysis ends with its error stop is a normal
// outcome; a crash, a sanitizer report or a broken check below is a fault.
// When the analysis succeeds the key lines are also written into a source.

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/select.hpp"
#include "fuzz/source_checks.hpp"
#include "generate/program.hpp"

namespace {

using kestril::fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestril::fuzzing::AnalysisRun analysis(data, size, "SEL");
  kestril::testing::FakePlatform& platform = analysis.platform;
  kestril::Run& run = analysis.run;
  kestril::move("SEL", run.arg_select_copylib.span());

  try {
    kestril::analyze_select(run);
  } catch (const kestril::RunStop& stop) {
    check(stop.exit_status == 8, "error stop with a status other than 8");
    check(!run.copylib_file, "SELECT copylib left open after the error stop");
    return 0;
  }
  check(!run.copylib_file, "SELECT copylib left open");

  // The key table ends with the one period of the SELECT entry: the copylib's
  // own periods were made spaces before the key clauses were taken.
  const std::string_view keys = kestril::without_trailing_spaces(run.key_table.view());
  check(!keys.empty() && keys.back() == '.', "key table does not end with a period", keys);
  check(keys.find('.') == keys.size() - 1, "key table holds a second period", keys);

  try {
    kestril::generate_program(run);
  } catch (const kestril::RunStop&) {
    kestril::fuzzing::fail("writing the source ended the run");
  }
  const auto lines = kestril::fuzzing::split_lines(platform.written["OUT.COB"]);
  kestril::fuzzing::check_source_lines(lines);

  // The key lines follow the ACCESS MODE line up to the next empty line; a
  // clause too long for one line is continued, never cut short.
  std::size_t index = 0;
  while (index < lines.size() && lines[index] != "                  ACCESS MODE IS DYNAMIC") {
    ++index;
  }
  check(index < lines.size(), "no ACCESS MODE line");
  std::string written_keys;
  for (++index; index < lines.size() && !lines[index].empty(); ++index) {
    check(lines[index].size() <= 72, "key line past column 72", lines[index]);
    written_keys += lines[index];
  }
  check(kestril::fuzzing::without_spaces(written_keys) == kestril::fuzzing::without_spaces(keys),
        "key lines differ from the key table", written_keys);
  return 0;
}
