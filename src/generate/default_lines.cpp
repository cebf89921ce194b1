#include "generate/default_lines.hpp"

#include <string>
#include <vector>

#include "analysis/fd.hpp"
#include "analysis/select.hpp"
#include "generate/fit_words.hpp"
#include "generate/writer.hpp"

namespace kestril {

void write_default_key_lines(const StatementTables& tables, SourceWriter out) {
  const std::string indent(key_column - text_column, space);
  for (int key_index = 1; key_index <= select_max_lines; ++key_index) {
    const std::string_view clause =
        without_trailing_spaces(table_line(tables.key_table, key_index));
    std::vector<FitWord> words;
    for (const FitWord& word : words_between_spaces(clause)) {
      // A word longer than a line goes on from the start of the next.
      std::string_view rest = word.text;
      std::size_t spaces_before = word.spaces_before;
      while (rest.size() > key_line_room) {
        words.push_back({rest.substr(0, key_line_room), spaces_before});
        rest.remove_prefix(key_line_room);
        spaces_before = 0;
      }
      words.push_back({rest, spaces_before});
    }
    // The spaces before the first word stay: a SELECT without key clauses
    // has its period alone, after a space.
    const std::size_t first_indent = words.empty() ? 0 : words.front().spaces_before;
    for (const std::string& line : fit_words(words, key_line_room, first_indent)) {
      write_built(out, {{indent}, {line}});
    }
  }
}

void write_default_fd_lines(const StatementTables& tables, SourceWriter out) {
  for (int fd_index = 1; fd_index <= fd_max_lines; ++fd_index) {
    const std::string_view fd_line = table_line(tables.fd_table, fd_index);
    if (is_blank(fd_line)) continue;
    write_copied(out, fd_line);
  }
}

}  // namespace kestril
