#include "analysis/select.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/statement_table.hpp"
#include "copylib/default_reading_note.hpp"
#include "copylib/line_place.hpp"
#include "copylib/search.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

constexpr std::string_view clause_delimiter = "  ";
constexpr std::string_view isam_qualifier = " OF ISAM-FILE";
// ALTERNATE KEY, with RECORD left out, is a key clause too: taken for no
// clause, its WITH DUPLICATES would go to the key before it.
constexpr std::string_view key_words[] = {"RECORD KEY ", "RECORD ", "ALTERNATE RECORD KEY ",
                                          "ALTERNATE RECORD ", "ALTERNATE KEY "};
constexpr std::string_view duplicates_words[] = {"WITH DUPLICATES ", "DUPLICATES ",
                                                 "SUPPRESS WHEN "};

bool begins_with_any(std::string_view window, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [window](std::string_view word) { return window.starts_with(word); });
}

// The shapes of a key clause that the scan takes but the compiler will not:
// a clause that ends (at two spaces) before its key name, and a duplicates
// phrase before the qualifier that the scan appends.
void note_key_clause_shape(const CopylibReading& copylib, Console& console, std::string_view window,
                           int scan_position) {
  const std::string_view clause = window.substr(0, window.find(clause_delimiter));
  const int line = (scan_position - 1) / copylib_line_width + 1;
  std::string_view rest = clause;
  for (std::string_view word : {"ALTERNATE", "RECORD", "KEY", "IS"}) {
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == ' ')) {
      rest.remove_prefix(word.size());
    }
  }
  if (is_blank(rest)) {
    note_lenient_shape(copylib, console, line, "key clause ends before its key name");
  } else if (clause.find("DUPLICATES") != std::string_view::npos) {
    note_lenient_shape(copylib, console, line,
                       "duplicates phrase before the qualifier kestril appends");
  }
}

// Ends the run with "Error: copylib PATH line N: WHAT" for line `line` of
// the SELECT copylib.
[[noreturn]] void refuse_select_line(const CopylibReading& copylib, Console& console, int line,
                                     const std::string& what) {
  error_stop(console,
             {"Error: " + copylib_line(without_trailing_spaces(copylib.copylib_path.view()), line) +
              ": " + what});
}

// A key clause or phrase that the scan passed over: it takes each clause up
// to two spaces in a row and does not look at the 27 characters after it,
// so a clause after it on its line (`RECORD KEY IS CUST-ID, ALTERNATE KEY
// IS CUST-NAME`, the comma read as a space) or a phrase after two spaces
// (`... CUST-NAME  WITH DUPLICATES`) would be left out of the generated
// file without a word. `taken` holds where each taken clause lies in the
// table (from 1, its length). Words after "*>" on their line are comment.
void refuse_passed_clauses(const CopylibReading& copylib, Console& console, std::string_view table,
                           const std::vector<std::pair<int, int>>& taken) {
  for (int position = 1; position <= select_table_length; ++position) {
    const std::size_t at = static_cast<std::size_t>(position - 1);
    const std::size_t column = at % copylib_line_width;
    if (column != 0 && table[at - 1] != space) continue;
    const std::string_view window = table.substr(at, copylib_line_width - column);
    if (!begins_with_any(window, key_words) && !begins_with_any(window, duplicates_words)) continue;
    const bool inside_taken = std::any_of(taken.begin(), taken.end(), [position](const auto& t) {
      return position >= t.first && position < t.first + t.second;
    });
    if (inside_taken) continue;
    const std::string_view line_before = table.substr(at - column, column);
    if (line_before.find("*>") != std::string_view::npos) continue;
    const int line = static_cast<int>(at / copylib_line_width) + 1;
    const std::string_view clause = window.substr(0, window.find(clause_delimiter));
    refuse_select_line(
        copylib, console, line,
        std::string(clause) +
            " stands right after another key clause, where the default reading does not"
            " look (two spaces or a comma end a clause, and the 27 characters after it are"
            " passed over): it would be left out of the generated file, which would then"
            " have other keys than your programs' file. Put each key clause and each WITH"
            " DUPLICATES or SUPPRESS WHEN phrase on a line of its own, with single spaces"
            " and no comma, or run with --lenient");
  }
}

// True when the word before `position` (from 1) on its line of the table
// is NO: the scan takes the DUPLICATES of WITH NO DUPLICATES, which says a
// key has none, for a duplicates phrase of its own.
bool follows_no(std::string_view table, int position) {
  const std::size_t at = static_cast<std::size_t>(position - 1);
  const std::string_view before =
      table.substr(at - at % copylib_line_width, at % copylib_line_width);
  const std::size_t end = before.find_last_not_of(space);
  if (end == std::string_view::npos) return false;
  const std::size_t start = before.find_last_of(space, end);
  const std::string_view word =
      before.substr(start == std::string_view::npos ? 0 : start + 1,
                    end - (start == std::string_view::npos ? 0 : start + 1) + 1);
  return word == "NO";
}

// True when the clause at `position` (from 1) of the table stands in a
// comment: after "*>" on its line, or on a line with "*" or "/" (a comment
// line) or "D" (a debugging line; the table is upper case) in column 7,
// which an unnumbered copylib's line brings to the table as text.
bool in_comment(std::string_view table, int position) {
  const std::size_t at = static_cast<std::size_t>(position - 1);
  const std::string_view line = table.substr(at - at % copylib_line_width, copylib_line_width);
  if (line[6] == '*' || line[6] == '/' || line[6] == 'D') return true;
  return line.substr(0, at % copylib_line_width).find("*>") != std::string_view::npos;
}

}  // namespace

void extract_key_clauses(const CopylibReading& copylib, Console& console, StatementTables& tables,
                         const LineTable& select_table) {
  const std::string_view table = select_table.view();
  int key_index = 1;
  int scan_position = 1;
  std::vector<std::pair<int, int>> taken;
  while (scan_position <= select_table_length) {
    const std::string_view scan_window =
        table.substr(static_cast<std::size_t>(scan_position - 1), copylib_line_width);
    const bool key_clause = begins_with_any(scan_window, key_words);
    const bool duplicates_clause = begins_with_any(scan_window, duplicates_words);
    if (key_clause || duplicates_clause) {
      if (key_index > select_max_lines) {
        // Dropping the clause would build an indexed file without that key.
        error_stop(console, {"Error: More than " + signed_counter(select_max_lines) +
                             " key clauses in SELECT copylib statement!"});
      }
      const std::string_view clause = scan_window.substr(0, scan_window.find(clause_delimiter));
      const int line = (scan_position - 1) / copylib_line_width + 1;
      if (in_comment(table, scan_position)) {
        refuse_select_line(
            copylib, console, line,
            std::string(clause) +
                " stands in a comment or debugging line, which the compiler does not read,"
                " but the default reading would take it for a key clause of the generated"
                " file, which would then have other keys than your programs' file. Take the"
                " key words out of the comment, or run with --lenient");
      }
      if (duplicates_clause && !key_clause && follows_no(table, scan_position)) {
        refuse_select_line(
            copylib, console, line,
            "NO DUPLICATES: the default reading would take DUPLICATES alone and make a"
            " key with duplicates of a key that has none. Leave the phrase out (a key"
            " has no duplicates unless it says so), or run with --lenient");
      }
      std::int16_t work_pointer = 1;
      taken.emplace_back(scan_position, static_cast<int>(clause.size()));
      if (key_clause) note_key_clause_shape(copylib, console, scan_window, scan_position);
      if (key_clause && scan_window.starts_with("ALTERNATE ")) ++tables.alternate_keys;
      if (key_clause) {
        concatenate(table_line(tables.key_table, key_index), work_pointer,
                    {{scan_window, clause_delimiter}, {isam_qualifier}});
        // The 27 characters that follow a key clause are not examined.
        work_pointer = static_cast<std::int16_t>(work_pointer + 12);
      } else {
        concatenate(table_line(tables.key_table, key_index), work_pointer,
                    {{scan_window, clause_delimiter}});
      }
      ++key_index;
      scan_position += work_pointer;
    }
    ++scan_position;
  }
  refuse_passed_clauses(copylib, console, table, taken);

  int period_position = select_table_length;
  while (tables.key_table.at(static_cast<std::size_t>(period_position)) == space &&
         period_position != 1) {
    --period_position;
  }
  if (period_position == select_table_length) {
    error_stop(console, {"Error: no room for the period after the key clauses!"});
  }
  tables.key_table.at(static_cast<std::size_t>(period_position + 1)) = '.';
}

void analyze_select(const CopylibAccess& access, StatementTables& tables) {
  access.copylib.copylib_name = access.args.arg_select_copylib;
  locate_copylib(access);
  LineTable select_table;
  read_statement_table(access.copylib, access.console, select_table, "SELECT");
  if (count_before(select_table.view(), " INDEXED ") == select_table_length) {
    error_stop(access.console, {"Error: SELECT statement is not for indexed file!"});
  }
  extract_key_clauses(access.copylib, access.console, tables, select_table);
}

}  // namespace kestril
