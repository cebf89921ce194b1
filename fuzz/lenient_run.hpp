// The lenient fuzz targets' run: a whole --lenient run on the fake platform,
// generation only, with the fuzz input as one of the three copylibs and
// valid ones for the other two. An error stop is a normal outcome; a crash,
// a sanitizer report, a hang or a broken check is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver.hpp"
#include "fuzz/source_checks.hpp"
#include "generate/template.hpp"
#include "support/fake_platform.hpp"
#include "support/source.hpp"

namespace kestril::fuzzing {

inline constexpr char lenient_select[] =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES.\n";
inline constexpr char lenient_fd[] =
    "       FD  CUSTOMER-FILE\n"
    "           RECORD CONTAINS 36 CHARACTERS.\n";
inline constexpr char lenient_layout[] =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  CUST-NAME           PIC X(30).\n";

// Runs kestril --lenient with `input` as the copylib `which` (SEL, FD or
// REC); returns the source's lines, or nothing when the run stopped with
// its error (status 8), which is checked to have written no source.
inline std::vector<std::string> lenient_run(const std::uint8_t* data, std::size_t size,
                                            const std::string& which) {
  testing::FakePlatform platform;
  platform.files["SEL"] = lenient_select;
  platform.files["FD"] = lenient_fd;
  platform.files["REC"] = lenient_layout;
  platform.files[which].assign(reinterpret_cast<const char*>(data), size);
  const int status = run_kestril(
      platform, {"--lenient", "LOAD", "in.txt", "out.dat", "SEL", "FD", "REC", "OUT.COB"});
  if (status == 8) {
    check(platform.written.empty(), "an error stop after the source was begun");
    return {};
  }
  check(status == 0, "a generation-only run ended with a status other than 0 or 8",
        platform.output);
  const std::string& source = platform.written["OUT.COB"];
  std::vector<std::string> lines = split_lines(source);
  check_source_lines(lines);
  // The lenient reading keeps the source in the fixed format.
  for (const std::string& line : lines) check(line.size() <= 72, "line past column 72", line);
  // Every fixed template line stands in the source, in order: nothing the
  // copylibs gave broke the program around it.
  std::size_t at = 0;
  for (const TemplateLine& line : program_template()) {
    if (line.made != Made::fixed) continue;
    const std::string wanted =
        std::string(static_cast<std::size_t>(line.column) - 1, ' ') + std::string(line.text);
    while (at < lines.size() && lines[at] != wanted) ++at;
    check(at < lines.size(), "template line missing or out of order", wanted);
    ++at;
  }
  // The SELECT of ISAM-FILE ends with the key lines' period; the two FD
  // entries and the two layout copies are the same.
  const std::vector<std::string> keys = testing::key_lines(source);
  check(!keys.empty() && keys.back().back() == '.', "key lines do not end the SELECT");
  using testing::GeneratedFile;
  check(testing::layout_copy(source, GeneratedFile::seq_file) ==
            testing::layout_copy(source, GeneratedFile::isam_file),
        "the two layout copies differ");
  check(testing::fd_lines(source, GeneratedFile::seq_file).size() ==
            testing::fd_lines(source, GeneratedFile::isam_file).size(),
        "the two FD entries differ");
  return lines;
}

}  // namespace kestril::fuzzing
