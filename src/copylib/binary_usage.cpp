/*
 * Looks through a layout line word by word, skipping comments and quoted text, until a word equals
 * an entry of a fixed usage table.
 */
#include "copylib/binary_usage.hpp"

#include "run/literal_scan.hpp"

namespace kestril {
namespace {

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
  std::optional<std::string_view> found;
  // Whole words are compared, so COMP-CODE does not match COMP. Without "*>" find gives npos and
  // substr keeps the entire line.
  first_word_outside_literals(line.substr(0, line.find("*>")), [&found](std::string_view word) {
    for (std::string_view usage : binary_usages) {
      // The result views the table entry and not the line, so it stays valid after the caller's
      // line is gone.
      if (word == usage) found = usage;
    }
    return found.has_value();
  });
  return found;
}

}  // namespace kestril
