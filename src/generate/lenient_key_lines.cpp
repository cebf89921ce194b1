#include "generate/lenient_key_lines.hpp"

#include <string>
#include <utility>
#include <vector>

#include "copylib/lenient_text.hpp"
#include "generate/fit_words.hpp"
#include "generate/writer.hpp"

namespace kestril {
namespace {

constexpr std::string_view isam_file = "ISAM-FILE";
constexpr std::string_view isam_record = "ISAM-RECORD";

// The key lines being made: each phrase begins a line of its own, and a
// phrase longer than a line goes on at a word on the next. No line is longer
// than one line of the generated SELECT holds from column 19: the compiler
// takes no literal joined by "&" in a key clause, so a word or literal longer
// than that is refused.
class KeyLines {
 public:
  KeyLines(LenientFindings& lenient, CopylibReading& copylib, Console& console)
      : lenient_(lenient), copylib_(copylib), console_(console) {}
  void begin_phrase() { phrases_.emplace_back(); }
  void add(const SourceWord& word) { add(word.text, word.line); }
  void add(const std::string& text, int line) {
    if (text.size() > key_line_room) {
      refuse(line, "a word or literal longer than the " + std::to_string(key_line_room) +
                       " columns of a line of the generated SELECT: " + shortened(text));
    }
    phrases_.back().push_back(text);
  }
  // Ends the run: line `line` of the SELECT copylib cannot be taken.
  [[noreturn]] void refuse(int line, const std::string& what) {
    refuse_copylib_line(copylib_, console_, lenient_.select_path, line, what);
  }
  // As many lines as the clauses need: the generated SELECT takes them all.
  void write() {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& phrase : phrases_) {
      std::vector<FitWord> words;
      for (const std::string& word : phrase) words.push_back({word});
      for (std::string& line : fit_words(words, key_line_room)) lines.push_back(std::move(line));
    }
    if (lines.empty() || lines.back().size() >= key_line_room) lines.emplace_back();
    lines.back().push_back('.');
    lenient_.key_lines = std::move(lines);
    phrases_.clear();
  }

 private:
  LenientFindings& lenient_;
  CopylibReading& copylib_;
  Console& console_;
  std::vector<std::vector<std::string>> phrases_;
};

bool names_users_record(const LenientFindings& lenient, const std::string& name) {
  return (name == lenient.first_record_name && !lenient.first_record_elementary) ||
         name == lenient.select_file_name;
}

bool in_layout(const LenientFindings& lenient, const std::string& name) {
  return lenient.layout_names.count(name) != 0;
}

// A key or split-key part written for the generated file: the qualifiers
// that name the user's record or file dropped, those naming a group inside
// the layout kept, and " OF ISAM-FILE" last.
void add_qualified(const LenientFindings& lenient, KeyLines& lines, const QualifiedName& name) {
  const auto refuse = [&lines](const SourceWord& word, const std::string& what) {
    lines.refuse(word.line, what);
  };
  // A key over the whole record: the user's 01 group is the generated
  // record, which the key names.
  if (name.name.text == lenient.first_record_name && !lenient.first_record_elementary) {
    for (const SourceWord& qualifier : name.qualifiers) {
      if (qualifier.text != lenient.select_file_name) {
        refuse(qualifier, "the record " + name.name.text + " is qualified by " + qualifier.text +
                              ", which is not its file");
      }
    }
    lines.add(std::string(isam_record), name.name.line);
    return;
  }
  if (!in_layout(lenient, name.name.text)) {
    refuse(name.name, name.name.text + " is not a field of the record layout");
  }
  lines.add(name.name);
  for (std::size_t i = 0; i < name.qualifiers.size(); ++i) {
    const SourceWord& qualifier = name.qualifiers[i];
    if (names_users_record(lenient, qualifier.text)) continue;
    if (!in_layout(lenient, qualifier.text)) {
      refuse(qualifier, qualifier.text + " is neither the record nor a group of the record layout");
    }
    lines.add(name.connectors[i], qualifier.line);
    lines.add(qualifier);
  }
  lines.add("OF", name.name.line);
  lines.add(std::string(isam_file), name.name.line);
}

}  // namespace

void make_lenient_key_lines(LenientFindings& lenient, CopylibReading& copylib, Console& console) {
  const std::vector<KeyClause>& clauses = lenient.key_clauses;
  KeyLines lines(lenient, copylib, console);
  for (const KeyClause& clause : clauses) {
    lines.begin_phrase();
    for (const std::string& word : clause.opening) lines.add(word, clause.key.name.line);
    if (clause.split_opening.empty()) {
      add_qualified(lenient, lines, clause.key);
    } else {
      // The split key's own name is new: it names no field and takes no
      // qualifier; its parts are fields of the record.
      if (!clause.key.qualifiers.empty()) {
        lines.refuse(clause.key.name.line, "a split key's name takes no qualifier");
      }
      lines.add(clause.key.name);
      for (const std::string& word : clause.split_opening) lines.add(word, clause.key.name.line);
      for (const QualifiedName& part : clause.split_parts) add_qualified(lenient, lines, part);
    }
    if (!clause.duplicates.empty()) {
      lines.begin_phrase();
      for (const SourceWord& word : clause.duplicates) lines.add(word);
    }
    if (!clause.suppress.empty()) {
      lines.begin_phrase();
      for (const SourceWord& word : clause.suppress) lines.add(word);
    }
  }
  lines.write();
}

void write_lenient_key_lines(const LenientFindings& lenient, SourceWriter out) {
  const std::string indent(key_column - text_column, space);
  for (const std::string& line : lenient.key_lines) write_built(out, {{indent}, {line}});
}

}  // namespace kestril
