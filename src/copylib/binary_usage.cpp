#include "copylib/binary_usage.hpp"

#include <cctype>
#include <string>

#include "run/literal_scan.hpp"

namespace kestril {
namespace {

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

constexpr std::string_view binary_usages[] = {
    "COMP",
    "COMP-1",
    "COMP-2",
    "COMP-3",
    "COMP-4",
    "COMP-5",
    "COMP-6",
    "COMP-X",
    "COMP-N",
    "COMPUTATIONAL",
    "COMPUTATIONAL-1",
    "COMPUTATIONAL-2",
    "COMPUTATIONAL-3",
    "COMPUTATIONAL-4",
    "COMPUTATIONAL-5",
    "COMPUTATIONAL-6",
    "COMPUTATIONAL-X",
    "COMPUTATIONAL-N",
    "BINARY",
    "BINARY-CHAR",
    "BINARY-SHORT",
    "BINARY-LONG",
    "BINARY-DOUBLE",
    "BINARY-C-LONG",
    "PACKED-DECIMAL",
    "POINTER",
    "PROGRAM-POINTER",
    "PROCEDURE-POINTER",
    "INDEX",
    "FLOAT-SHORT",
    "FLOAT-LONG",
    "FLOAT-DECIMAL-16",
    "FLOAT-DECIMAL-34",
    "FLOAT-EXTENDED",
};

}  // namespace

std::optional<std::string_view> binary_usage_in(std::string_view line, bool indicator_column) {
  // A comment line: "*" or "/" in the indicator column; a comment from "*>" on.
  if (indicator_column && line.size() >= 7 && (line[6] == '*' || line[6] == '/')) {
    return std::nullopt;
  }
  const std::string text = upper(line.substr(0, line.find("*>")));
  std::string word;
  LiteralScan scan;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (!scan.outside(c)) {
      word.clear();
      continue;
    }
    if (c == ' ' || c == '.' || c == ',' || c == ';') {
      for (std::string_view usage : binary_usages) {
        if (word == usage) return usage;
      }
      word.clear();
      continue;
    }
    word.push_back(c);
  }
  return std::nullopt;
}

}  // namespace kestril
