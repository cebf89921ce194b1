// The fields of a record layout as the field formats (--format=csv and
// --format=jsonl) see them: every named elementary item in order, inside its
// groups, with the form it takes in the display record that the generated
// program and kestril exchange. The layout's reading fills it
// (analysis/record_fields.hpp); the generated program and the conversions to
// and from CSV and JSON Lines read it.
#pragma once

#include <string>
#include <vector>

namespace kestril {

// The display record holds, for each occurrence of each elementary item:
// a text item as its bytes; a number as a sign ("+" or "-") followed by its
// integer digits and its decimals, without a decimal point (a COBOL item
// PIC S9(i)V9(d) SIGN LEADING SEPARATE), moved there and back by the
// compiler. Each display record ends with a line feed.
struct FieldItem {
  std::string name;        // as the layout spells it
  std::string upper_name;  // as the compiler takes it
  int level = 0;
  int parent = -1;  // index of the group it stands in; -1: the record itself
  bool group = false;
  bool has_occurs = false;    // an OCCURS clause: each use needs a subscript
  int occurs = 1;             // the most occurrences; 1 without OCCURS
  int occurs_min = 1;         // OCCURS m TO n: m
  int depending = -1;         // OCCURS ... DEPENDING ON: index of the counting item
  int line = 0;               // the layout line of its entry, for messages
  std::vector<int> children;  // a group: its items, in order

  // An elementary item: a number, or text.
  bool number = false;
  std::string picture;  // as written, for messages
  // A number: the digit positions of its picture before and after the
  // decimal point (P positions included), and those of them that are P
  // positions, which hold no digit (a value must have zeros there).
  int integer_positions = 0;
  int decimal_positions = 0;
  int integer_scaling = 0;  // P positions at the right of the integer part
  int decimal_scaling = 0;  // P positions at the left of the decimals
  bool is_signed = false;
  // Binary items hold more than their picture's digits: their display item
  // has room for all that their bytes hold, so that a DUMP never cuts a value
  // off.
  int display_integer = 0;
  // DISPLAY and packed items are tested by the generated program (IS
  // NUMERIC) before they are moved, so that bytes that are no number are
  // reported, not turned into one.
  bool numeric_test = false;
  // An unsigned DISPLAY number, not edited: bytes that pass that test are
  // its digits, which a LOAD of its value writes again as they are.
  bool digits_as_read = false;
  bool edited = false;  // a numeric-edited or alphanumeric-edited picture
  int text_length = 0;  // text: its bytes

  // Bytes of one occurrence in the display record (a group: all that it
  // holds), and where the first occurrence begins within one occurrence of
  // its parent (within the record for the record's own items).
  int display_width = 0;
  int display_offset = 0;
};

// One value of the display record: one occurrence of an elementary item.
struct FieldColumn {
  int item = 0;                 // index in `items`
  std::vector<int> subscripts;  // one per OCCURS around it or on it, outermost first
  int offset = 0;               // where it begins in the display record
  std::string heading;          // the CSV header's name for it: NAME, NAME(1), NAME(1,2)
  // Each OCCURS ... DEPENDING ON it stands in: the column of the counting
  // item and the occurrence of that table this column belongs to.
  std::vector<std::pair<int, int>> counted_by;
};

struct FieldList {
  std::vector<FieldItem> items;
  std::vector<int> top;  // the items that stand in the record itself, in order
  std::vector<FieldColumn> columns;
  int display_length = 0;  // bytes of a display record, its line feed not counted
};

}  // namespace kestril
