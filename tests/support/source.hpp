// Picking the parts of a generated source that come from the copylibs: the
// key lines, the FD lines and the two layout copies. They are found by the
// template lines around them, so a change to the template changes this file
// alone.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace kestril::testing {

// The lines of `text`, each without its line feed; a last line without one
// counts too.
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// `line` without its trailing spaces.
inline std::string trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A text file's lines as records: a DUMP leaves off their trailing spaces.
inline std::vector<std::string> records_of(const std::string& text) {
  std::vector<std::string> records;
  for (const std::string& line : split_lines(text)) records.push_back(trimmed(line));
  return records;
}

// The lines after the line `first` up to, not including, the next line
// `last`; one line naming `first` when the source has no such line.
inline std::vector<std::string> lines_between(const std::string& source, const std::string& first,
                                              const std::string& last) {
  const std::vector<std::string> lines = split_lines(source);
  const auto from = std::find(lines.begin(), lines.end(), first);
  if (from == lines.end()) return {"(no line " + first + ")"};
  return {std::next(from), std::find(std::next(from), lines.end(), last)};
}

// The key lines of the generated SELECT for ISAM-FILE, as written.
inline std::vector<std::string> key_lines(const std::string& source) {
  return lines_between(source, "                  ACCESS MODE IS DYNAMIC", "");
}

enum class GeneratedFile { seq_file, isam_file };

// The FD lines written under the FD entry of `file`, as written.
inline std::vector<std::string> fd_lines(const std::string& source, GeneratedFile file) {
  return lines_between(
      source, file == GeneratedFile::seq_file ? "       FD  SEQ-FILE" : "       FD  ISAM-FILE",
      "           .");
}

// The layout copy written under the record of `file`, without the empty line
// that ends it.
inline std::vector<std::string> layout_copy(const std::string& source, GeneratedFile file) {
  return lines_between(
      source,
      file == GeneratedFile::seq_file ? "       01  SEQ-RECORD." : "       01  ISAM-RECORD.", "");
}

}  // namespace kestril::testing
