#include "analysis/record_layout.hpp"

#include <set>
#include <string>
#include <vector>

#include "analysis/lenient_fd.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "copylib/source_text.hpp"

namespace kestril {
namespace {

// The last column that a line moved right by 7 keeps inside column 72.
constexpr int last_column_moved = 65;

int level_of(const SourceWord& word) { return std::stoi(word.text); }

// True when the first record's 01 entry is itself an item (an elementary
// 01): no entry of level 2 to 49 follows it.
bool is_elementary_record(const LayoutEntries& entries) {
  return entries.next_level() < 2 || entries.next_level() > 49;
}

// The names of the layout that the kept key and FD clauses refer to.
std::set<std::string> names_referred_to(const Run& run) {
  std::set<std::string> names;
  const auto add = [&names](const QualifiedName& name) {
    names.insert(name.name.text);
    for (const SourceWord& qualifier : name.qualifiers) names.insert(qualifier.text);
  };
  for (const KeyClause& clause : run.lenient.key_clauses) {
    add(clause.key);
    for (const QualifiedName& part : clause.split_parts) add(part);
  }
  const std::vector<SourceWord>& fd = run.lenient.fd_words;
  for (std::size_t i = 0; i < fd.size(); ++i) {
    const std::size_t field = depending_field(fd, i);
    if (field < fd.size()) names.insert(fd[field].text);
  }
  return names;
}

}  // namespace

LayoutEntries::Part LayoutEntries::take(const SourceWord& word) {
  const bool entry_start = at_entry_start_;
  at_entry_start_ = word.text == "." && !word.literal;
  switch (part_) {
    case Part::before_first_record:
      if (entry_start && is_level_number(word) && level_of(word) == 1) {
        part_ = Part::first_record_entry;
        name_expected_ = true;
        return Part::first_record_entry;
      }
      return Part::before_first_record;
    case Part::first_record_entry:
      if (name_expected_) {
        name_expected_ = false;
        if (!word.literal && word.text != ".") first_record_name_ = word.text;
      }
      if (at_entry_start_) part_ = Part::after;
      return Part::first_record_entry;
    case Part::after:
      if (entry_start && is_level_number(word) && next_level_ == 0) next_level_ = level_of(word);
      return Part::after;
  }
  return part_;
}

void scan_record_layout(Run& run) {
  LenientFindings& found = run.lenient;
  const std::set<std::string> wanted = names_referred_to(run);
  found.layout_names.clear();
  reopen_record_copylib(run);
  SourceText source(run);
  SourceLine line;
  LayoutEntries entries;
  bool numbered = false;
  bool past_column = false;
  std::vector<SourceWord> words;
  while (source.next(line)) {
    numbered = numbered || line.numbered;
    if (line.comment) continue;
    if (line.column > 1 &&
        line.column + static_cast<int>(line.text.size()) - 1 > last_column_moved) {
      past_column = true;
    }
    words.clear();
    split_words(run, line, words);
    for (const SourceWord& word : words) {
      entries.take(word);
      if (!word.literal && wanted.count(word.text) != 0) found.layout_names.insert(word.text);
    }
  }
  close_copylib(run);
  found.first_record_name = entries.first_record_name();
  found.first_record_elementary = !found.first_record_name.empty() && is_elementary_record(entries);
  // The first record's own name stands for the generated record, except
  // where it is an item that the generated record holds.
  if (!found.first_record_elementary) found.layout_names.erase(found.first_record_name);
  found.layout_shift = numbered || past_column ? 0 : 7;
}

}  // namespace kestril
