// The lenient fuzz targets' run: a whole --lenient run on the fake platform,
// generation only, with the fuzz input as one of the three copylibs and
// valid ones for the other two. An error stop is a normal outcome; a crash,
// a sanitizer report, a hang or a broken check is a fault.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The words of the FD entry of `file`, with the generated files' names,
// one of which qualifies a DEPENDING ON field, replaced by FILE.
inline std::vector<std::string> fd_words(const std::string& source, testing::GeneratedFile file) {
  std::vector<std::string> words;
  for (const std::string& line : testing::fd_lines(source, file)) {
    std::size_t start = 0;
    while ((start = line.find_first_not_of(' ', start)) != std::string::npos) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      const std::string word = line.substr(start, end - start);
      words.push_back(word == "SEQ-FILE" || word == "ISAM-FILE" ? "FILE" : word);
      start = end;
    }
  }
  return words;
}

// The words of `lines`, with the generated records' names, which the
// references inside the layout are qualified by, replaced by RECORD.
inline std::vector<std::string> record_words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    while ((start = line.find_first_not_of(' ', start)) != std::string::npos) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      std::string word = line.substr(start, end - start);
      for (const std::string_view record : {"SEQ-RECORD", "ISAM-RECORD"}) {
        if (word.starts_with(record)) word = "RECORD" + word.substr(record.size());
      }
      words.push_back(word);
      start = end;
    }
  }
  return words;
}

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
  // entries and the two layout copies are the same, but for the record each
  // copy's references name (and so may break its lines elsewhere).
  const std::vector<std::string> keys = testing::key_lines(source);
  check(!keys.empty() && keys.back().back() == '.', "key lines do not end the SELECT");
  using testing::GeneratedFile;
  const std::vector<std::string> seq_copy = testing::layout_copy(source, GeneratedFile::seq_file);
  const std::vector<std::string> isam_copy = testing::layout_copy(source, GeneratedFile::isam_file);
  if (seq_copy != isam_copy) {
    check(record_words(seq_copy) == record_words(isam_copy), "the two layout copies differ");
  }
  // The FD entries hold the same words, but for a DEPENDING ON field, which
  // each qualifies by its own file (and so may break its lines elsewhere).
  // An FD copylib that names the generated files itself can make lines that
  // look like the template's, which the entries are found by: not compared.
  const std::string& fd = platform.files["FD"];
  if (fd.find("SEQ-") == std::string::npos && fd.find("ISAM-") == std::string::npos) {
    check(fd_words(source, GeneratedFile::seq_file) == fd_words(source, GeneratedFile::isam_file),
          "the two FD entries differ");
  }
  return lines;
}

}  // namespace kestril::fuzzing
