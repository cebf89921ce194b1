// Building copylib text and ten-line tables for the analysis tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "run/run.hpp"

namespace kestril::testing {

// A copylib line holding `text` from `column` on.
inline std::string at_column(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

// The copylib file made of `lines`, each ended by a line feed.
inline std::string copylib_of(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  return content;
}

inline LineTable table_of(const std::vector<std::string>& lines) {
  LineTable table;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    move(lines[i], table_line(table, static_cast<int>(i + 1)));
  }
  return table;
}

// Compares line by line, so that a failure names the line ("KEY-LINE 3").
inline void expect_same_table(const LineTable& actual, const LineTable& expected,
                              std::string_view line_name) {
  for (int line = 1; line <= line_table_lines; ++line) {
    EXPECT_EQ(table_line(actual, line), table_line(expected, line)) << line_name << " " << line;
  }
}

}  // namespace kestril::testing
