/*
 * Reduces the FD entry of a copylib to the clauses that the generated files can carry, dropping
 * some clauses and refusing others. analyze_fd_lenient reads the words and take_fd_clauses filters
 * them into lenient.fd_words. Whether a DEPENDING ON field exists cannot be told yet:
 * scan_record_layout first looks up the names that fd_words refers to, and check_fd_depending then
 * tests against the layout_names it found. The three share LenientFindings and have to run in that
 * order.
 */
#include "analysis/lenient_fd.hpp"

#include <algorithm>

#include "copylib/lenient_text.hpp"
#include "copylib/line_place.hpp"
#include "copylib/nested_copy.hpp"
#include "copylib/search.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Words that begin a clause of an FD entry.
bool begins_fd_clause(const SourceWord& word) {
  // The period counts as a beginning too, so a scan for the next clause also ends with the entry.
  // IS is listed for IS EXTERNAL and IS GLOBAL.
  return word.text == "." ||
         is_any(word, {"BLOCK", "RECORD", "LABEL", "VALUE", "DATA", "CODE-SET", "RECORDING",
                       "LINAGE", "REPORT", "REPORTS", "IS", "EXTERNAL", "GLOBAL", "FORMAT"});
}

// The FD clauses of `words` (the FD copylib's words) into `lenient.fd_words`.
void take_fd_clauses(LenientFindings& lenient, CopylibReading& copylib, Console& console,
                     const std::vector<SourceWord>& words) {
  const std::string& path = lenient.fd_path;
  std::vector<SourceWord>& kept = lenient.fd_words;
  kept.clear();
  std::size_t next = 0;
  if (next < words.size() && is_any(words[next], {"FD"})) {
    ++next;
    // The line reported is that of FD itself, since no word may follow it.
    if (next >= words.size() || words[next].literal || words[next].text == ".") {
      refuse_copylib_line(copylib, console, path, words[next - 1].line,
                          "FD without the file's name");
    }
    ++next;
  }
  while (next < words.size()) {
    const SourceWord& word = words[next];
    if (word.text == ".") {
      ++next;
      break;
    }
    // A record description whose FD entry has no period before it: 01 or 1
    // and a name, first on its line.
    if (is_level_number(word) && std::stoi(word.text) == 1 && next + 1 < words.size() &&
        words[next + 1].line == word.line && !words[next + 1].literal &&
        !is_any(words[next + 1], {"CHARACTERS", "RECORD", "RECORDS", "TO"}) &&
        (next == 0 || words[next - 1].line != word.line)) {
      break;
    }
    if (is_any(word, {"DATA"})) {
      // DATA RECORD(S) IS/ARE names: the records named are not the generated ones.
      ++next;
      // RECORD and IS begin clauses elsewhere, so they are let through here; otherwise the scan
      // would end before the names.
      while (next < words.size() && !is_level_number(words[next]) &&
             (!begins_fd_clause(words[next]) || is_any(words[next], {"RECORD", "IS"})) &&
             words[next].text != ".") {
        const bool record_word = is_any(words[next], {"RECORD", "RECORDS"});
        ++next;
        if (record_word) {
          // IS has to be skipped by hand: it begins a clause for begins_fd_clause, so the loop
          // over the names would stop at once and the names would be kept.
          if (next < words.size() && is_any(words[next], {"IS", "ARE"})) ++next;
          while (next < words.size() && !words[next].literal && words[next].text != "." &&
                 !begins_fd_clause(words[next]) && !is_level_number(words[next])) {
            ++next;
          }
          break;
        }
      }
      continue;
    }
    // [IS] EXTERNAL and [IS] GLOBAL say how the shop's programs share the
    // file; the generated program is one program and needs neither.
    const bool with_is = is_any(word, {"IS"}) && next + 1 < words.size() &&
                         is_any(words[next + 1], {"EXTERNAL", "GLOBAL"});
    if (with_is || is_any(word, {"EXTERNAL", "GLOBAL"})) {
      const SourceWord& clause = with_is ? words[next + 1] : word;
      note_copylib_line(
          console, path, clause.line,
          std::string(with_is ? "IS " : "") + clause.text +
              " left out of the generated FDs: it says how the shop's programs share the file, "
              "and the generated program is one program");
      next += with_is ? 2 : 1;
      continue;
    }
    if (is_any(word, {"LINAGE", "REPORT", "REPORTS"})) {
      refuse_copylib_line(copylib, console, path, word.line,
                          "FD clause not taken for the generated files: " + word.text);
    }
    if (is_any(word, {"CODE-SET"})) {
      // Only looks ahead: for an accepted alphabet, CODE-SET is kept below and the words after it
      // by the next rounds.
      std::size_t name = next + 1;
      if (name < words.size() && is_any(words[name], {"IS"})) ++name;
      if (name >= words.size() ||
          !is_any(words[name], {"ASCII", "EBCDIC", "NATIVE", "STANDARD-1", "STANDARD-2"})) {
        refuse_copylib_line(copylib, console, path, word.line,
                            "CODE-SET names an alphabet of the shop's own program");
      }
    }
    kept.push_back(word);
    ++next;
  }
  // Without a period the entry ends where the shop program's text after the
  // COPY ends it; the generated program ends it itself.
  if (next < words.size()) {
    note_copylib_line(
        console, path, words[next].line,
        "the record description after the FD entry is not used; the record layout copylib "
        "gives the record");
  }
}

}  // namespace

void analyze_fd_lenient(const CopylibAccess& access, StatementTables& tables,
                        LenientFindings& lenient) {
  // Blanked before the NOFD return, so that this table and fd_words are empty in that case as
  // well.
  fill(tables.fd_table.span(), space);
  lenient.fd_words.clear();
  const std::string_view name = access.args.arg_fd_copylib.view();
  if (equals(name, "NOFD") || equals(name, "nofd")) return;
  access.copylib.copylib_name = access.args.arg_fd_copylib;
  locate_copylib(access);
  lenient.fd_path = std::string(without_trailing_spaces(access.copylib.copylib_path.view()));
  std::vector<SourceWord> words;
  // Numbered lines are placed as the default reading places them: their
  // column 8 in column 8.
  lenient.fd_shift = read_all_words_expanded(access, words) ? 0 : 7;
  take_fd_clauses(lenient, access.copylib, access.console, words);
}

std::size_t depending_field(const std::vector<SourceWord>& words, std::size_t at) {
  if (at >= words.size() || !is_any(words[at], {"DEPENDING"})) return words.size();
  std::size_t field = at + 1;
  if (field < words.size() && is_any(words[field], {"ON"})) ++field;
  return std::min(field, words.size());
}

void check_fd_depending(LenientFindings& lenient, CopylibReading& copylib, Console& console) {
  std::vector<SourceWord>& words = lenient.fd_words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!is_any(words[i], {"DEPENDING"})) continue;
    // layout_names holds only names that the kept key and FD clauses refer to, not the whole
    // layout.
    const std::size_t field_at = depending_field(words, i);
    if (field_at >= words.size() || words[field_at].literal || begins_fd_clause(words[field_at])) {
      refuse_copylib_line(copylib, console, lenient.fd_path, words[i].line,
                          "DEPENDING ON without the field's name");
    }
    const SourceWord field = words[field_at];
    // Becomes the index past the field and its qualifiers, two words for each OF or IN.
    std::size_t end = field_at + 1;
    while (end + 1 < words.size() && is_any(words[end], {"OF", "IN"})) end += 2;
    if (lenient.layout_names.count(field.text) != 0) {
      // The generated program qualifies the field by its own file.
      if (end != field_at + 1) {
        refuse_copylib_line(copylib, console, lenient.fd_path, field.line,
                            "a qualified DEPENDING ON field is not taken");
      }
      continue;
    }
    note_copylib_line(
        console, lenient.fd_path, field.line,
        "DEPENDING ON " + field.text +
            " left out: it is not a field of the record layout, and the generated program has "
            "no other");
    // For RECORD VARYING 10 TO 80 DEPENDING ON WS-LEN, i is 5 and end is 8: three words go and the
    // first five stay.
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(end));
    // The word after the erased ones now stands at i, and the loop's ++i would pass over it. At i
    // = 0 the unsigned value wraps and ++i brings it back to 0.
    --i;
  }
}

}  // namespace kestril
