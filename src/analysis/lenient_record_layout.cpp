#include "analysis/lenient_record_layout.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/lenient_fd.hpp"
#include "copylib/binary_usage.hpp"
#include "copylib/lenient_text.hpp"
#include "copylib/nested_copy.hpp"
#include "copylib/reader.hpp"
#include "copylib/record_entry_clauses.hpp"
#include "copylib/search.hpp"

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
std::set<std::string> names_referred_to(const LenientFindings& lenient) {
  std::set<std::string> names;
  const auto add = [&names](const QualifiedName& name) {
    names.insert(name.name.text);
    for (const SourceWord& qualifier : name.qualifiers) names.insert(qualifier.text);
  };
  for (const KeyClause& clause : lenient.key_clauses) {
    add(clause.key);
    for (const QualifiedName& part : clause.split_parts) add(part);
  }
  const std::vector<SourceWord>& fd = lenient.fd_words;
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

namespace {

// Reads the record layout copylib from its first line, its COPY statements
// read through, and gives each word to `take` (a copied word carries the
// line of its COPY statement). `line_read`, when given, sees each line of
// the layout's own text before its words. A layout that its search left
// open (locate_record_copylib_open) is read as it is, not opened again.
void read_layout_words(const CopylibAccess& access,
                       const std::function<void(const SourceWord&)>& take,
                       const std::function<void(const SourceLine&)>& line_read = {}) {
  CopylibReading& copylib = access.copylib;
  if (!copylib.copylib_file || copylib.copylib_path.view() != copylib.record_layout_path.view()) {
    reopen_record_copylib(copylib, access.files, access.console);
  }
  const std::string path(without_trailing_spaces(copylib.record_layout_path.view()));
  CopyReader reader(access, path, take);
  SourceText source(copylib, access.console);
  SourceLine line;
  std::vector<SourceWord> words;
  while (source.next(line)) {
    if (line_read) line_read(line);
    if (line.comment) continue;
    words.clear();
    split_words(copylib, access.console, line, words);
    for (const SourceWord& word : words) reader.take(word);
  }
  reader.finish();
  close_copylib(copylib);
}

// A name that one entry of the layout refers to, with its qualifiers.
struct Reference {
  std::string clause;             // DEPENDING ON, RENAMES, THRU
  std::vector<SourceWord> chain;  // the name, then each OF or IN and its qualifier
};

// Finds the references of the layout to its own items that cobc would find
// ambiguous under two records: the object of OCCURS ... DEPENDING ON and the
// operands of RENAMES ... THRU. (The keys of OCCURS ... ASCENDING/DESCENDING
// KEY are found inside their table, and cobc takes no qualifier there.)
class ReferenceFinder {
 public:
  void take(const SourceWord& word) {
    if (!open_.chain.empty()) {
      const bool connector = is_any(word, {"OF", "IN"});
      if (qualifier_expected_ && !word.literal && word.text != ".") {
        open_.chain.push_back(word);
        qualifier_expected_ = false;
        return;
      }
      qualifier_expected_ = false;
      if (connector && open_.chain.size() % 2 == 1) {
        open_.chain.push_back(word);
        qualifier_expected_ = true;
        return;
      }
      references.push_back(std::move(open_));
      open_ = Reference{};
    }
    if (word.literal || word.text == ".") {
      expected_.clear();
      if (word.text == ".") renames_ = false;
      return;
    }
    if (is_any(word, {"DEPENDING"})) {
      expected_ = "DEPENDING ON";
      return;
    }
    if (expected_ == "DEPENDING ON" && is_any(word, {"ON"})) return;
    if (is_any(word, {"RENAMES"})) {
      expected_ = "RENAMES";
      renames_ = true;
      return;
    }
    if (renames_ && is_any(word, {"THRU", "THROUGH"})) {
      expected_ = "THRU";
      return;
    }
    if (!expected_.empty()) {
      open_.clause = expected_;
      open_.chain.push_back(word);
      expected_.clear();
    }
  }
  void finish() {
    if (!open_.chain.empty()) references.push_back(std::move(open_));
    open_ = Reference{};
  }

  std::vector<Reference> references;

 private:
  Reference open_;
  std::string expected_;
  bool renames_ = false;
  bool qualifier_expected_ = false;
};

// Where each copy of the layout names its own record in the references
// whose names are items of the layout; refuses those it cannot qualify.
void qualify_references(const CopylibAccess& access, LenientFindings& lenient,
                        const std::vector<Reference>& references) {
  if (references.empty()) return;
  CopylibReading& copylib = access.copylib;
  Console& console = access.console;
  const std::string path(without_trailing_spaces(copylib.record_layout_path.view()));
  std::set<std::string> referred;
  for (const Reference& reference : references) referred.insert(reference.chain.front().text);
  // A second pass finds which of the names are items of the layout: the
  // word after a level number that begins an entry.
  std::set<std::string> defined;
  bool entry_start = true;
  bool name_next = false;
  read_layout_words(access, [&](const SourceWord& word) {
    const bool at_start = entry_start;
    entry_start = !word.literal && word.text == ".";
    if (name_next && !word.literal && referred.count(word.text) != 0) defined.insert(word.text);
    name_next = at_start && is_level_number(word);
  });
  const LenientFindings& found = lenient;
  const auto names_record = [&found](const SourceWord& word) {
    return (word.text == found.first_record_name && !found.first_record_elementary) ||
           word.text == found.select_file_name;
  };
  for (const Reference& reference : references) {
    const SourceWord& name = reference.chain.front();
    if (defined.count(name.text) == 0) {
      refuse_copylib_line(copylib, console, path, name.line,
                          reference.clause + " " + name.text +
                              ": not an item of the record layout, and the generated program "
                              "has no other");
    }
    for (const SourceWord& word : reference.chain) {
      if (word.nested) {
        refuse_copylib_line(copylib, console, path, name.line,
                            "the copied text's " + reference.clause + " " + name.text +
                                " names an item of the record layout, which each of the two "
                                "copies of the layout has to qualify; a COPY statement is left "
                                "to the compiler as it stands: put that text into the record "
                                "layout copylib");
      }
    }
    if (reference.chain.size() % 2 == 0) {
      refuse_copylib_line(copylib, console, path, name.line,
                          reference.clause + " " + name.text + ": a name expected after OF or IN");
    }
    LenientFindings::RecordQualifier qualifier;
    bool replaced = false;
    for (std::size_t i = 2; i < reference.chain.size(); i += 2) {
      const SourceWord& word = reference.chain[i];
      if (!names_record(word)) continue;
      if (i + 1 != reference.chain.size()) {
        refuse_copylib_line(copylib, console, path, word.line,
                            reference.clause + " " + name.text + " is qualified past " + word.text +
                                ", which the generated record stands for");
      }
      qualifier = {word.line, word.column, word.text.size(), true};
      replaced = true;
    }
    if (!replaced) {
      const SourceWord& last = reference.chain.back();
      qualifier = {last.line, last.column, last.text.size(), false};
    }
    lenient.record_qualifiers.push_back(qualifier);
  }
}

}  // namespace

void scan_record_layout(const CopylibAccess& access, LenientFindings& lenient) {
  LenientFindings& found = lenient;
  const std::set<std::string> wanted = names_referred_to(lenient);
  found.layout_names.clear();
  found.record_qualifiers.clear();
  const std::string path(without_trailing_spaces(access.copylib.record_layout_path.view()));
  LayoutEntries entries;
  ReferenceFinder references;
  bool numbered = false;
  bool past_column = false;
  int first_record_copied = 0;  // the line of the COPY statement that copies it
  found.copied_binary_usage_line = 0;
  bool usage_found = false;
  // The first clause of the first record's 01 entry that its items take
  // over, which the generated 01 entry in its place would lose.
  std::optional<SourceWord> inherited_clause;
  read_layout_words(
      access,
      [&](const SourceWord& word) {
        const bool in_record_entry =
            entries.take(word) == LayoutEntries::Part::first_record_entry;
        if (in_record_entry && word.nested) {
          if (first_record_copied == 0) first_record_copied = word.line;
        }
        if (word.literal) return;
        if (in_record_entry && !inherited_clause && is_inherited_clause_word(word.text)) {
          inherited_clause = word;
        }
        if (wanted.count(word.text) != 0) found.layout_names.insert(word.text);
        references.take(word);
        // The layout copy notes the first binary or packed usage of the lines
        // it copies; one in a copylib that a COPY statement copies, which the
        // copy leaves to the compiler, is kept for it here. Every binary or
        // packed usage begins with one of these letters: the other words are
        // not looked at.
        const bool may_be_usage =
            !word.text.empty() &&
            std::string_view("BCFIP").find(word.text.front()) != std::string_view::npos;
        if (!usage_found && may_be_usage) {
          const auto usage = binary_usage_in(word.text, false);
          if (!usage) return;
          usage_found = true;
          if (word.nested) {
            found.copied_binary_usage_line = word.line;
            found.copied_binary_usage = std::string(*usage);
          }
        }
      },
      [&](const SourceLine& line) {
        numbered = numbered || line.numbered;
        if (!line.comment && line.column > 1 &&
            line.column + static_cast<int>(line.text.size()) - 1 > last_column_moved) {
          past_column = true;
        }
      });
  references.finish();
  if (first_record_copied != 0) {
    refuse_copylib_line(access.copylib, access.console, path, first_record_copied,
                        "the first record's 01 entry is in a copylib that a COPY statement "
                        "copies; give that copylib as the record layout copylib");
  }
  found.first_record_name = entries.first_record_name();
  found.first_record_elementary = !found.first_record_name.empty() && is_elementary_record(entries);
  // An elementary 01 is written as an item with its clauses.
  if (inherited_clause && !found.first_record_elementary) {
    refuse_copylib_line(access.copylib, access.console, path, inherited_clause->line,
                        inherited_clause_refusal(inherited_clause->text));
  }
  // The first record's own name stands for the generated record, except
  // where it is an item that the generated record holds.
  if (!found.first_record_elementary) found.layout_names.erase(found.first_record_name);
  found.layout_shift = numbered || past_column ? 0 : 7;
  qualify_references(access, lenient, references.references);
}

}  // namespace kestril
