// Checks shared by the fuzz targets. A violated check prints what was wrong
// and aborts, which the fuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.hpp"
#include "support/fake_platform.hpp"

namespace kestril::fuzzing {

// A LOAD run whose analysis reads the fuzz input as the copylib `name`, with
// a small valid record layout, writing its source to OUT.COB.
struct AnalysisRun {
  AnalysisRun(const std::uint8_t* data, std::size_t size, const std::string& name) {
    platform.files[name].assign(reinterpret_cast<const char*>(data), size);
    platform.files["REC"] =
        "       01  CUSTOMER-RECORD.\n"
        "           05  CUST-ID             PIC X(6).\n";
    move("LINUX", run.os_name.span());
    move("LOAD", run.arg_run_mode.span());
    move("REC", run.arg_record_copylib.span());
    move("OUT.COB", run.arg_output_name.span());
  }

  testing::FakePlatform platform;
  Run run{platform};
};

[[noreturn]] inline void fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "  [%.*s]\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

inline void check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

// The lines of a written file, each without its line feed.
inline std::vector<std::string> split_lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) fail("generated source does not end with a line feed");
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Every line of a generated source is empty, or has columns 1-7 blank and a
// non-space last character, and is at most 120 characters long.
inline void check_source_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    check(line.size() <= 120, "line longer than 120 characters", line);
    check(line.back() != ' ', "line with a trailing space", line);
    check(line.size() > 7 && line.compare(0, 7, "       ") == 0,
          "line whose columns 1-7 are not spaces", line);
  }
}

// The bytes of `text` without its spaces.
inline std::string without_spaces(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept.push_back(c);
  }
  return kept;
}

}  // namespace kestril::fuzzing
