// Fuzzes the copylib reader with the FD analysis: the input is the FD
// copylib. An error stop is a normal outcome; a crash, a sanitizer report or
// a broken check below is a fault. When the analysis succeeds the FD lines
// are also written into a source.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/fd.hpp"
#include "fuzz/source_checks.hpp"

namespace {

using kestril::fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestril::fuzzing::AnalysisRun analysis(data, size, "FD");
  kestril::Run& run = analysis.run;
  kestril::move("FD", run.args.arg_fd_copylib.span());
  kestril::move("RECORD KEY IS CUST-ID OF ISAM-FILE.",
                kestril::table_line(run.tables.key_table, 1));

  if (!analysis.analyse([](kestril::Run& run) {
        kestril::analyze_fd(kestril::copylib_access(run), run.tables);
      })) {
    return 0;
  }

  // The FD clauses are upper case, without periods or commas.
  for (char c : run.tables.fd_table.view()) {
    if (c == '.' || c == ',' || (c >= 'a' && c <= 'z')) {
      kestril::fuzzing::fail("FD table not normalised",
                             kestril::without_trailing_spaces(run.tables.fd_table.view()));
    }
  }

  const std::vector<std::string> lines = analysis.generate();

  // Each non-blank FD line appears under both FD headers of the source.
  std::string fd_text;
  for (int line = 1; line <= kestril::fd_max_lines; ++line) {
    fd_text += kestril::table_line(std::as_const(run.tables.fd_table), line).substr(0, 113);
  }
  std::string source_text;
  for (const std::string& line : lines) source_text += line;
  const std::string expected = kestril::fuzzing::without_spaces(fd_text);
  const std::string source = kestril::fuzzing::without_spaces(source_text);
  const std::size_t first = source.find("FDSEQ-FILE" + expected + ".01SEQ-RECORD.");
  const std::size_t second = source.find("FDISAM-FILE" + expected + ".01ISAM-RECORD.");
  check(first != std::string::npos && second != std::string::npos,
        "FD lines missing from the source", fd_text);
  return 0;
}
