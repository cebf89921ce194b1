/*
 * Turns a COBOL record layout into the list of fields and output columns that --format=csv and
 * --format=jsonl write. The layout's words, with copied parts read in, are split into data
 * description entries, and FieldReader takes the entries of the first record one by one, using
 * read_picture for each named elementary item. Items refer to each other by index into
 * FieldList::items, where a group stands before its children; the layout pass at the end depends
 * on that order. Whatever has no exact display form is refused with its layout line, and
 * redefining items and further records are left out with a note. A separate pass over the copylib
 * checks that no text stands past column 72.
 */
#include "analysis/record_fields.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "copylib/lenient_text.hpp"
#include "copylib/nested_copy.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// The digits of the largest value a binary item of `digits` digits holds:
// the compiler gives it 1, 2, 4 or 8 bytes (255, 65535, 4294967295,
// 18446744073709551615), or for COMP-X no more than those.
int binary_capacity_digits(int digits) {
  if (digits <= 2) return 3;
  if (digits <= 4) return 5;
  if (digits <= 9) return 10;
  return 20;
}
// The deepest nesting the display record's level numbers allow: its items
// stand two levels below its 01.
constexpr int deepest_nesting = 47;

// A word of the layout and the way the layout spells it.
struct LayoutWord {
  // Clauses and names are matched on word.text, while spelled supplies the names shown in headings
  // and messages.
  SourceWord word;
  std::string spelled;
};

// One data description entry: its words up to its separator period.
struct Entry {
  int level = 0;
  int line = 0;
  std::vector<LayoutWord> words;  // after the level number
};

// binary and binary_native get the same display width and differ where an X picture is refused.
// none marks the usages that take() refuses, so no item is stored with it.
enum class Usage { display, binary, binary_native, packed, none };

struct UsageWord {
  std::string_view word;
  Usage usage;
  bool has_form;  // false: no exact display form
};

// Each spelling needs its own row, because usage_word compares the whole word exactly and in upper
// case.
constexpr UsageWord usage_words[] = {
    {"DISPLAY", Usage::display, true},
    {"COMP", Usage::binary, true},
    {"COMPUTATIONAL", Usage::binary, true},
    {"COMP-4", Usage::binary, true},
    {"COMPUTATIONAL-4", Usage::binary, true},
    {"BINARY", Usage::binary, true},
    {"COMP-5", Usage::binary_native, true},
    {"COMPUTATIONAL-5", Usage::binary_native, true},
    {"COMP-X", Usage::binary_native, true},
    {"COMPUTATIONAL-X", Usage::binary_native, true},
    {"COMP-3", Usage::packed, true},
    {"COMPUTATIONAL-3", Usage::packed, true},
    {"PACKED-DECIMAL", Usage::packed, true},
    {"COMP-6", Usage::packed, true},
    {"COMPUTATIONAL-6", Usage::packed, true},
    {"COMP-1", Usage::none, false},
    {"COMPUTATIONAL-1", Usage::none, false},
    {"COMP-2", Usage::none, false},
    {"COMPUTATIONAL-2", Usage::none, false},
    {"FLOAT-SHORT", Usage::none, false},
    {"FLOAT-LONG", Usage::none, false},
    {"FLOAT-EXTENDED", Usage::none, false},
    {"FLOAT-DECIMAL-16", Usage::none, false},
    {"FLOAT-DECIMAL-34", Usage::none, false},
    {"POINTER", Usage::none, false},
    {"PROCEDURE-POINTER", Usage::none, false},
    {"FUNCTION-POINTER", Usage::none, false},
    {"PROGRAM-POINTER", Usage::none, false},
    {"INDEX", Usage::none, false},
    {"NATIONAL", Usage::none, false},
    {"BINARY-CHAR", Usage::none, false},
    {"BINARY-SHORT", Usage::none, false},
    {"BINARY-LONG", Usage::none, false},
    {"BINARY-DOUBLE", Usage::none, false},
    {"BINARY-C-LONG", Usage::none, false},
    {"COMP-N", Usage::none, false},
    {"COMPUTATIONAL-N", Usage::none, false},
};

const UsageWord* usage_word(const SourceWord& word) {
  // A quoted "COMP" is a value, not a usage.
  if (word.literal) return nullptr;
  for (const UsageWord& usage : usage_words) {
    if (word.text == usage.word) return &usage;
  }
  return nullptr;
}

// Words that begin a clause: where a list of names (INDEXED BY, KEY IS)
// ends.
bool begins_clause(const SourceWord& word) {
  // FieldReader::take asks this of the first word after the level number: in 05 PIC X(4) that word
  // begins a clause, so the entry has no name.
  return usage_word(word) != nullptr ||
         is_any(word, {"PIC",       "PICTURE",    "USAGE",        "SIGN",   "LEADING",  "TRAILING",
                       "OCCURS",    "REDEFINES",  "VALUE",        "VALUES", "JUST",     "JUSTIFIED",
                       "BLANK",     "SYNC",       "SYNCHRONIZED", "GLOBAL", "EXTERNAL", "DEPENDING",
                       "ASCENDING", "DESCENDING", "INDEXED",      "BASED",  "RENAMES"});
}

bool is_whole_number(const SourceWord& word) {
  return !word.literal && !word.text.empty() && is_numeric(word.text);
}

// The picture with its repetitions written out: 9(3)V99 as 999V99. Empty
// when a repetition is not a number in parentheses.
std::string expanded_picture(std::string_view picture) {
  std::string expanded;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[i])));
    if (c != '(') {
      expanded.push_back(c);
      continue;
    }
    // A parenthesis with no symbol before it, with nothing inside, or left unclosed makes the
    // whole picture unreadable.
    const std::size_t close = picture.find(')', i);
    if (close == std::string_view::npos || expanded.empty() || close == i + 1) return "";
    const std::string_view count = picture.substr(i + 1, close - i - 1);
    // At most six digits keep the count well inside the range of std::stoi.
    if (!is_numeric(count) || count.size() > 6) return "";
    const int times = std::stoi(std::string(count));
    if (times < 1) return "";
    // The symbol itself is already in the string, so 9(3) adds two more to make 999.
    expanded.append(static_cast<std::size_t>(times - 1), expanded.back());
    // The loop's own increment then steps past the closing parenthesis.
    i = close;
  }
  return expanded;
}

}  // namespace

// Fills item from the picture, or returns false with the reason in problem. The position and
// scaling counts are added to, not reset, so item must come in with them at zero. A caller whose
// usage demands a number sets item.number beforehand, which makes a text picture fail; otherwise
// the picture itself decides. After a failure item may be partly filled.
bool read_picture(std::string_view picture, FieldItem& item, std::string& problem) {
  const std::string symbols = expanded_picture(picture);
  if (symbols.empty()) {
    problem = "picture " + std::string(picture) + " cannot be read";
    return false;
  }
  item.picture = std::string(picture);
  if (symbols.find('N') != std::string::npos) {
    problem = "a national picture (N) has no exact byte form";
    return false;
  }
  // One X or A makes the whole picture text; 9 then merely stands for another character. X(3)/X(2)
  // expands to XXX/XX, an edited text of length 6.
  const bool text = symbols.find_first_of("XA") != std::string::npos;
  if (text) {
    if (item.number) {
      problem = "picture " + item.picture + " holds text, not a number";
      return false;
    }
    if (symbols.find_first_not_of("XA9B0/") != std::string::npos) {
      problem = "picture " + item.picture + " cannot be read";
      return false;
    }
    item.edited = symbols.find_first_of("B0/") != std::string::npos;
    item.text_length = static_cast<int>(symbols.size());
    return true;
  }
  item.number = true;
  // Beyond digits, sign, point and scaling, each symbol is an editing symbol: S9(5)V99 is not
  // edited, ZZ9.99 is.
  item.edited = symbols.find_first_not_of("9SVP") != std::string::npos;
  if (symbols.find_first_not_of("9SVPZ*+-$CRDB.,/0") != std::string::npos) {
    problem = "picture " + item.picture + " cannot be read";
    return false;
  }
  // A floating insertion string (two or more of $, + or -) has one digit
  // position fewer than symbols; a single + or - is the sign.
  std::map<char, int> counts;
  // The totals are needed before the walk, since the first $, + or - must already be known to be
  // single or floating.
  for (char c : symbols) ++counts[c];
  bool point = false;
  bool digit_seen = false;
  int leading_scaling = 0;
  std::map<char, bool> first_of_floating_seen;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const char c = symbols[i];
    bool digit = false;
    switch (c) {
      case 'S':
        item.is_signed = true;
        break;
      case 'V':
      case '.':
        point = true;
        break;
      case 'P':
        // P counts as a digit position and as scaling, on the side of the point where it stands.
        // 99PP gives 4 integer positions, 2 of them scaling; VPP99 gives 4 decimal positions, 2 of
        // them scaling.
        if (point) {
          ++item.decimal_positions;
          ++item.decimal_scaling;
        } else if (!digit_seen) {
          ++leading_scaling;  // PP99: the point stands before the P positions
        } else {
          ++item.integer_positions;
          ++item.integer_scaling;
        }
        break;
      case '9':
      case 'Z':
      case '*':
        digit = true;
        break;
      case '+':
      case '-':
        item.is_signed = true;
        [[fallthrough]];
      case '$':
        if (counts[c] >= 2) {
          // The first symbol of the string holds no digit and each later one does: ----9.99 has 3
          // + 1 integer and 2 decimal positions.
          if (first_of_floating_seen[c]) digit = true;
          first_of_floating_seen[c] = true;
        }
        break;
      case 'C':
      case 'D':
        // C and D stand for CR and DB, which show a negative value; their R and B fall to the
        // default and count nothing.
        item.is_signed = true;
        break;
      default:
        break;
    }
    if (!digit) continue;
    digit_seen = true;
    // With leading P positions every digit is a decimal, though no V was met.
    if (point || leading_scaling > 0) {
      ++item.decimal_positions;
    } else {
      ++item.integer_positions;
    }
  }
  if (leading_scaling > 0) {
    // Added after the walk, so PP99 ends with 2 + 2 = 4 decimal positions, 2 of them scaling.
    item.decimal_positions += leading_scaling;
    item.decimal_scaling += leading_scaling;
  }
  if (item.integer_positions + item.decimal_positions == 0) {
    problem = "picture " + item.picture + " has no digit positions";
    return false;
  }
  if (item.integer_positions + item.decimal_positions > 38) {
    problem = "picture " + item.picture + " has more than 38 digit positions";
    return false;
  }
  // Enough for display and packed items; FieldReader::take widens it afterwards for binary ones.
  item.display_integer = item.integer_positions;
  return true;
}

// Works in three passes: widths and offsets within each group, offsets of the top items, then a
// walk that writes one column per elementary occurrence. It needs children to have higher indexes
// than their group. Widths, offsets and columns are computed anew on each call.
void lay_out_display_record(FieldList& fields) {
  std::vector<FieldItem>& items = fields.items;
  // Widths, the innermost items first: an item's children follow it.
  for (std::size_t i = items.size(); i-- > 0;) {
    FieldItem& item = items[i];
    if (item.group) {
      item.display_width = 0;
      for (int child : item.children) {
        // A child's offset counts from the start of its group's first occurrence; the walk below
        // adds the group's own place.
        items[child].display_offset = item.display_width;
        // Room is kept for the greatest number of occurrences, so OCCURS 1 TO 50 takes 50 widths
        // whatever the count item holds.
        item.display_width += items[child].display_width * items[child].occurs;
      }
    } else if (item.number) {
      // One position more than the digits, for unsigned numbers as well: S9(5)V99 takes 1 + 5 + 2
      // = 8. The decimal point takes no room.
      item.display_width = 1 + item.display_integer + item.decimal_positions;
    } else {
      item.display_width = item.text_length;
    }
  }
  fields.display_length = 0;
  for (int top : fields.top) {
    items[top].display_offset = fields.display_length;
    fields.display_length += items[top].display_width * items[top].occurs;
  }
  // A name that two elementary items share is qualified by its groups.
  std::map<std::string, int> uses;
  for (const FieldItem& item : items) {
    // Groups are left out, so a group and an elementary item of the same name do not force a
    // qualified heading.
    if (!item.group) ++uses[item.upper_name];
  }
  fields.columns.clear();
  std::map<int, int> column_of_item;  // items outside OCCURS: their one column
  struct Walk {
    FieldList& fields;
    std::map<std::string, int>& uses;
    std::map<int, int>& column_of_item;
    // Calls itself for each occurrence of a group. subscripts and counted_by are shared by all
    // levels and hold the tables around the current item, outermost first; each occurrence removes
    // what it pushed before the next begins.
    void items_of(const std::vector<int>& list, int base, std::vector<int>& subscripts,
                  std::vector<std::pair<int, int>>& counted_by) {
      for (int index : list) {
        const FieldItem& item = fields.items[index];
        for (int occurrence = 1; occurrence <= item.occurs; ++occurrence) {
          // A table at offset 10 with width 4 has its third occurrence at 10 + 2 * 4 = 18.
          const int at = base + item.display_offset + (occurrence - 1) * item.display_width;
          // Tested on has_occurs rather than on the count, so an item with OCCURS 1 still gets the
          // subscript (1).
          if (item.has_occurs) subscripts.push_back(occurrence);
          // at() throws if the count item has no column yet. FieldReader::attach rules that out by
          // accepting only an earlier elementary item outside any table.
          if (item.depending >= 0)
            counted_by.emplace_back(column_of_item.at(item.depending), occurrence);
          if (item.group) {
            items_of(item.children, at, subscripts, counted_by);
          } else {
            FieldColumn column;
            column.item = index;
            column.subscripts = subscripts;
            column.offset = at;
            column.counted_by = counted_by;
            column.heading = item.name;
            // All named groups are added, innermost first, such as CODE OF LINE OF ORDER; the
            // subscripts follow the last name.
            if (uses[item.upper_name] > 1) {
              for (int up = item.parent; up >= 0; up = fields.items[up].parent) {
                column.heading += " OF " + fields.items[up].name;
              }
            }
            if (!subscripts.empty()) {
              column.heading += "(";
              for (std::size_t s = 0; s < subscripts.size(); ++s) {
                if (s > 0) column.heading += ",";
                column.heading += std::to_string(subscripts[s]);
              }
              column.heading += ")";
            }
            // Must come before push_back: the present size is the index the new column is about to
            // get.
            if (subscripts.empty()) column_of_item[index] = static_cast<int>(fields.columns.size());
            fields.columns.push_back(std::move(column));
          }
          if (item.depending >= 0) counted_by.pop_back();
          if (item.has_occurs) subscripts.pop_back();
        }
      }
    }
  };
  std::vector<int> subscripts;
  std::vector<std::pair<int, int>> counted_by;
  Walk{fields, uses, column_of_item}.items_of(fields.top, 0, subscripts, counted_by);
}

namespace {

// The layout's words, each with its spelling, from its first line on, with
// the words of each copylib a COPY statement of the layout names in its
// place (as the compiler reads it through, REPLACING applied), so that no
// field of a copied part of the record is left out.
std::vector<LayoutWord> read_layout_words(const CopylibAccess& access) {
  CopylibReading& copylib = access.copylib;
  reopen_record_copylib(copylib, access.files, access.console);
  const std::string path(without_trailing_spaces(copylib.record_layout_path.view()));
  std::vector<LayoutWord> words;
  CopyReader reader(access, path, [&words](const SourceWord& word) {
    // The spelling as written, where it is still this word's (a word that
    // REPLACING made is spelled as the compiler takes it).
    std::string spelled = word.spelled;
    std::string spelled_upper = spelled;
    upper_case(spelled_upper);
    if (spelled.empty() || spelled_upper != word.text) spelled = word.text;
    words.push_back({word, std::move(spelled)});
  });
  SourceText source(copylib, access.console);
  SourceLine line;
  std::vector<SourceWord> line_words;
  while (source.next(line)) {
    if (line.comment) continue;
    // The vector is reused from line to line; without the clear, earlier words would be taken
    // again.
    line_words.clear();
    split_words(copylib, access.console, line, line_words);
    for (const SourceWord& word : line_words) reader.take(word);
  }
  reader.finish();
  close_copylib(copylib);
  return words;
}

// The entries of the layout, split at separator periods; words before the
// first level number are no entry.
std::vector<Entry> entries_of(const std::vector<LayoutWord>& words) {
  std::vector<Entry> entries;
  bool at_start = true;
  for (const LayoutWord& word : words) {
    // A quoted period is a value and ends no entry.
    const bool period = word.word.text == "." && !word.word.literal;
    // A number counts as a level only at the start of an entry, so the 10 in 05 X OCCURS 10 stays
    // an ordinary word. From 01 REC. 05 QTY PIC 9(3). come two entries, level 1 with REC and level
    // 5 with QTY, PIC and 9(3).
    if (at_start && is_level_number(word.word)) {
      entries.push_back({std::stoi(word.word.text), word.word.line, {}});
    } else if (!period && !entries.empty() && !at_start) {
      entries.back().words.push_back(word);
    }
    if (period) {
      at_start = true;
    } else if (at_start && is_level_number(word.word)) {
      at_start = false;
    }
  }
  return entries;
}

// Builds the FieldList entry by entry. The order of entries matters: the open groups, the skipped
// redefinition and the items found so far decide where the next entry goes.
class FieldReader {
 public:
  FieldReader(CopylibReading& copylib, Console& console, FieldList& fields)
      : copylib_(copylib),
        console_(console),
        fields_(fields),
        path_(without_trailing_spaces(copylib.record_layout_path.view())) {}

  void read(const std::vector<Entry>& entries);

 private:
  // Ends the reading with the entry's line number. Callers rely on it not returning: several read
  // the next word right after a check that refuses when there is none.
  [[noreturn]] void refuse(const Entry& entry, const std::string& what) {
    refuse_copylib_line(copylib_, console_, path_, entry.line, what);
  }
  void take(const Entry& entry, bool record_entry);
  void attach(int index, const Entry& entry, const std::string& depending);
  int parent_for(int level);

  CopylibReading& copylib_;
  Console& console_;
  FieldList& fields_;
  std::string path_;
  // The groups around the entry being read: level and item (-1: the record
  // or an unnamed group, whose items stand in the group around it).
  struct Open {
    int level;
    int item;
    Usage usage;
  };
  // Innermost last, with levels rising from front to back.
  std::vector<Open> open_;
  // Zero means nothing is being skipped.
  int skip_below_ = 0;  // a redefining entry's level: what is under it is left out
  std::vector<std::string> redefining_;
  std::set<int> in_table_;  // items with OCCURS or inside an item with OCCURS
};

// Closes what the new level ends, then finds the nearest named group. With 01, 05 and 10 open,
// another 05 closes the 10 and the old 05; the record's own item is -1, so the new entry becomes a
// top item.
int FieldReader::parent_for(int level) {
  while (!open_.empty() && open_.back().level >= level) open_.pop_back();
  for (auto group = open_.rbegin(); group != open_.rend(); ++group) {
    if (group->item >= 0) return group->item;
  }
  return -1;
}

// Reads all clauses first and then decides what the entry is: left out, a group or an elementary
// item. Clause words it has no branch for, such as VALUE or SYNC, are passed over.
void FieldReader::take(const Entry& entry, bool record_entry) {
  FieldList& fields = fields_;
  std::size_t at = 0;
  const std::vector<LayoutWord>& words = entry.words;
  std::string name;
  std::string upper_name;
  if (at < words.size() && !words[at].word.literal && !begins_clause(words[at].word)) {
    name = words[at].spelled;
    upper_name = words[at].word.text;
    ++at;
  }
  // FILLER and a missing name are treated alike from here on.
  if (upper_name == "FILLER") {
    name.clear();
    upper_name.clear();
  }
  FieldItem item;
  item.name = name;
  item.upper_name = upper_name;
  item.level = entry.level;
  item.line = entry.line;
  std::string picture;
  const UsageWord* usage = nullptr;
  std::string depending;
  bool redefines = false;
  bool occurs = false;
  for (; at < words.size(); ++at) {
    const SourceWord& word = words[at].word;
    if (is_any(word, {"PIC", "PICTURE"})) {
      if (at + 1 < words.size() && is_any(words[at + 1].word, {"IS"})) ++at;
      if (at + 1 >= words.size()) refuse(entry, "PICTURE without its picture");
      picture = words[++at].word.text;
    } else if (is_any(word, {"USAGE"})) {
      if (at + 1 < words.size() && is_any(words[at + 1].word, {"IS"})) ++at;
      if (at + 1 >= words.size() || usage_word(words[at + 1].word) == nullptr) {
        refuse(entry, "USAGE without a usage --format takes");
      }
      usage = usage_word(words[++at].word);
    } else if (const UsageWord* found = usage_word(word)) {
      usage = found;
    } else if (is_any(word, {"REDEFINES"})) {
      redefines = true;
      // Steps over the redefined item's name so that it is not looked at as a clause.
      ++at;
    } else if (is_any(word, {"OCCURS"})) {
      occurs = true;
      if (at + 1 >= words.size() || !is_whole_number(words[at + 1].word)) {
        refuse(entry, "OCCURS without its number of occurrences");
      }
      item.occurs = std::stoi(words[++at].word.text);
      item.occurs_min = item.occurs;
      // OCCURS 1 TO 50 gives occurs_min 1 and occurs 50; without TO both hold the same number.
      if (at + 2 < words.size() && is_any(words[at + 1].word, {"TO"}) &&
          is_whole_number(words[at + 2].word)) {
        item.occurs_min = item.occurs;
        item.occurs = std::stoi(words[at + 2].word.text);
        at += 2;
      }
    } else if (is_any(word, {"DEPENDING"})) {
      if (at + 1 < words.size() && is_any(words[at + 1].word, {"ON"})) ++at;
      if (at + 1 >= words.size()) refuse(entry, "DEPENDING without the item it depends on");
      depending = words[++at].word.text;
    }
  }
  if (skip_below_ > 0) {
    // Deeper entries belong to the redefinition; the first one at its level or above ends the
    // skipping. After REDEFINES on an 05, a following 10 is dropped and the next 05 is read.
    if (entry.level > skip_below_) return;
    skip_below_ = 0;
  }
  // Must run before the inherited usage is read, since it closes the groups that do not enclose
  // this entry.
  const int parent = record_entry ? -1 : parent_for(entry.level);
  const Usage inherited = open_.empty() ? Usage::display : open_.back().usage;
  Usage item_usage = usage ? usage->usage : inherited;
  if (redefines) {
    redefining_.push_back(name.empty() ? "FILLER" : name);
    skip_below_ = entry.level;
    return;
  }
  // Tested for unnamed entries too, but after the redefinitions have returned, so a COMP-1 in a
  // left-out item does not stop the run. A group with such a usage is refused here, which keeps
  // its children from inheriting it.
  if (usage && !usage->has_form) {
    refuse(entry, (name.empty() ? std::string("FILLER") : name) + ": USAGE " +
                      std::string(usage->word) +
                      " has no exact display form; --format=csv and --format=jsonl take "
                      "DISPLAY, COMP, BINARY, COMP-4, COMP-5, COMP-X and COMP-3 items");
  }
  const bool elementary = !picture.empty();
  // A record without a picture gets no item, but its usage is kept for the entries under it. One
  // with a picture, as 01 REC PIC X(80), goes on as an elementary item.
  if (record_entry && !elementary) {
    open_.push_back({entry.level, -1, item_usage});
    return;
  }
  if (!elementary) {
    if (name.empty()) {
      // An unnamed group: its items stand in the group around it.
      if (occurs) refuse(entry, "an unnamed group with OCCURS: give it a name");
      open_.push_back({entry.level, -1, item_usage});
      return;
    }
    item.group = true;
    item.has_occurs = occurs;
    item.parent = parent;
    // Items are known by index because the vector moves its elements as it grows. The item must be
    // stored before attach, which looks it up.
    const int index = static_cast<int>(fields.items.size());
    fields.items.push_back(item);
    open_.push_back({entry.level, index, item_usage});
    attach(index, entry, depending);
    return;
  }
  if (name.empty()) return;  // FILLER: its bytes stay as they are
  // Set before read_picture, so that a text picture with a binary or packed usage is refused.
  item.number = item_usage != Usage::display;
  if (item_usage == Usage::binary_native && picture.find_first_of("Xx") != std::string::npos) {
    refuse(entry, name + ": COMP-X with an X picture is not taken; write PIC 9(n) COMP-X");
  }
  std::string problem;
  if (!read_picture(picture, item, problem)) refuse(entry, name + ": " + problem);
  if (item.number && item_usage != Usage::display && item.edited) {
    refuse(entry, name + ": an edited picture with a USAGE other than DISPLAY");
  }
  // A binary item can hold more than its picture shows, so the integer part is widened to what its
  // bytes hold. PIC 9(4) COMP gets 5 digits for 65535; PIC 9(3)V99 COMP has 5 digits in all, so 10
  // - 2 = 8 integer places.
  if (item_usage == Usage::binary || item_usage == Usage::binary_native) {
    item.display_integer =
        std::max(item.integer_positions,
                 binary_capacity_digits(item.integer_positions + item.decimal_positions) -
                     item.decimal_positions);
  }
  // Display and packed bytes may fail to be digits, whereas any bit pattern of a binary item is a
  // number.
  item.numeric_test =
      item.number && !item.edited && (item_usage == Usage::display || item_usage == Usage::packed);
  // An unsigned, unedited display number already stands as plain digits: PIC 9(5) qualifies, PIC
  // S9(5) does not.
  item.digits_as_read = item.numeric_test && !item.is_signed && item_usage == Usage::display;
  item.has_occurs = occurs;
  item.parent = parent;
  const int index = static_cast<int>(fields.items.size());
  fields.items.push_back(item);
  open_.push_back({entry.level, index, item_usage});
  attach(index, entry, depending);
}

// Links a stored item to its group or to the top list, then checks nesting and finds the item its
// DEPENDING names.
void FieldReader::attach(int index, const Entry& entry, const std::string& depending) {
  FieldList& fields = fields_;
  FieldItem& item = fields.items[index];
  if (item.parent >= 0) {
    fields.items[item.parent].children.push_back(index);
  } else {
    fields.top.push_back(index);
  }
  // Looking at the direct parent is enough, since every group was attached, and marked if needed,
  // before its children.
  const bool parent_in_table = item.parent >= 0 && in_table_.count(item.parent) != 0;
  if (item.has_occurs || parent_in_table) in_table_.insert(index);
  int depth = 0;
  // The item itself is counted, so a top item has depth 1.
  for (int up = index; up >= 0; up = fields.items[up].parent) ++depth;
  if (depth > deepest_nesting) refuse(entry, item.name + ": groups nested too deep");
  if (depending.empty()) return;
  const std::string& shown = item.name;
  // The first earlier elementary item of that name decides: if it is unfit the entry is refused,
  // even if a later one would do. Redefining items are not in the list and cannot be found.
  for (int other = 0; other < index; ++other) {
    const FieldItem& count = fields.items[other];
    if (count.upper_name != depending || count.group) continue;
    if (!count.number || count.decimal_positions != 0 || in_table_.count(other) != 0) {
      refuse(entry, shown + ": DEPENDING ON " + count.name +
                        ", which must be a whole number outside any OCCURS");
    }
    item.depending = other;
    return;
  }
  refuse(entry, shown + ": DEPENDING ON " + depending +
                    ", which is no item of the record before the table");
}

// Takes the first level 01 or 77 and the entries under it. The next 01 or 77 closes that record,
// and from then on just the names of further records are gathered for the note.
void FieldReader::read(const std::vector<Entry>& entries) {
  fields_ = FieldList{};
  std::vector<std::string> other_records;
  bool in_record = false;
  bool done = false;
  for (const Entry& entry : entries) {
    if (entry.level == 1 || entry.level == 77) {
      if (!in_record && !done) {
        in_record = true;
        take(entry, true);
        continue;
      }
      if (in_record) {
        in_record = false;
        done = true;
      }
      const std::vector<LayoutWord>& words = entry.words;
      other_records.push_back(words.empty() || words[0].word.literal ? std::string("FILLER")
                                                                     : words[0].spelled);
      continue;
    }
    // Entries outside the first record are passed over here, as are levels 66 and 88, which
    // describe no storage of their own.
    if (!in_record || entry.level == 66 || entry.level == 88) continue;
    if (entry.level < 2 || entry.level > 49) {
      refuse(entry, "level " + std::to_string(entry.level) + " is no level of a record's item");
    }
    take(entry, false);
  }
  // Reached without top items when there is no record, or when it holds nothing but FILLER and
  // redefining items.
  if (fields_.top.empty()) {
    refuse_copylib_line(copylib_, console_, path_, 1,
                        "no named elementary item for --format to write");
  }
  const auto names = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& name : list) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  if (!redefining_.empty()) {
    const bool one = redefining_.size() == 1;
    report(console_, std::string("note: the fields leave out the redefining item") +
                         (one ? " " : "s ") + names(redefining_) + ": " +
                         (one ? "its bytes are written as the item it redefines"
                              : "their bytes are written as the items they redefine"));
  }
  if (!other_records.empty()) {
    report(console_,
           "note: the fields are those of the layout's first record; its other records (" +
               names(other_records) + ") are left out");
  }
  // Done last, as widths and headings need the complete list of items.
  lay_out_display_record(fields_);
}

}  // namespace

// Reads the copylib on its own from start to end and refuses at the first line with text past
// column 72. It opens and closes the copylib itself.
void check_layout_fixed_columns(CopylibReading& copylib, Files& files, Console& console) {
  reopen_record_copylib(copylib, files, console);
  copylib.numbered_flag = flag_clear;
  copylib.first_01_flag = flag_set;
  const std::string path(without_trailing_spaces(copylib.record_layout_path.view()));
  // Dropped lines are counted too, so the number in the refusal is the line's place in the
  // copylib.
  for (int line = 1;; ++line) {
    read_copylib(copylib);
    if (is_end_of_copylib(copylib)) break;
    if (!is_dropped_line(copylib) && !is_blank(copylib.copylib_record.view(73, 41))) {
      refuse_copylib_line(copylib, console, path, line,
                          "text past column 72, which --format=csv and --format=jsonl read only "
                          "with --lenient (as the compiler reads fixed format)");
    }
  }
  close_copylib(copylib);
}

// Fills fields anew from the copylib's first record, losing what it held. All words are read and
// the copylib closed before the first entry is taken, so a refusal over an entry comes after the
// whole layout was read.
void analyze_record_fields(const CopylibAccess& access, FieldList& fields) {
  const std::vector<LayoutWord> words = read_layout_words(access);
  FieldReader(access.copylib, access.console, fields).read(entries_of(words));
}

}  // namespace kestril
