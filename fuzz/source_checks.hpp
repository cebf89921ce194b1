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

#include "driver.hpp"
#include "run/run.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"

namespace kestril::fuzzing {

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

// A LOAD run whose analysis reads the fuzz input as the copylib `name`, with
// a small valid record layout, writing its source to OUT.COB.
struct AnalysisRun {
  AnalysisRun(const std::uint8_t* data, std::size_t size, const std::string& name) {
    platform.files[name].assign(reinterpret_cast<const char*>(data), size);
    platform.files["REC"] =
        "       01  CUSTOMER-RECORD.\n"
        "           05  CUST-ID             PIC X(6).\n";
    move("LINUX", run.args.os_name.span());
    move("LOAD", run.args.arg_run_mode.span());
    move("REC", run.args.arg_record_copylib.span());
    // The search found the layout as named.
    run.copylib.record_layout_path = Field80("REC");
    move("OUT.COB", run.args.arg_output_name.span());
  }

  // Runs `analysis`; false when it ended the run with its error stop, which
  // is a normal outcome. Either way the copylib is closed again.
  bool analyse(void (*analysis)(Run&)) {
    try {
      analysis(run);
    } catch (const RunStop& stop) {
      check(stop.exit_status == 8, "error stop with a status other than 8");
      check(!run.copylib.copylib_file, "copylib left open after the error stop");
      return false;
    }
    check(!run.copylib.copylib_file, "copylib left open");
    return true;
  }

  // Writes the source and returns its lines, each of the shape every line
  // of a generated source has.
  std::vector<std::string> generate() {
    try {
      write_and_hand_off(run);
    } catch (const RunStop&) {
      fail("writing the source ended the run");
    }
    std::vector<std::string> lines = split_lines(platform.written["OUT.COB"]);
    check_source_lines(lines);
    return lines;
  }

  testing::FakePlatform platform;
  Run run{platform};
};

}  // namespace kestril::fuzzing
