// The lenient reading of the record layout copylib: its entries followed word
// by word, to find the first record's 01 entry (level 1 or 01, anywhere in
// area A or B, over any number of lines), and one pass over the layout that
// finds what the key and FD clauses need of it.
#pragma once

#include <string>

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Follows the data description entries of a record layout word by word.
class LayoutEntries {
 public:
  enum class Part { before_first_record, first_record_entry, after };
  // Takes the next word of the layout; returns the part it belongs to.
  Part take(const SourceWord& word);
  const std::string& first_record_name() const { return first_record_name_; }
  // The level of the entry after the first record's 01 entry; 0 while none.
  int next_level() const { return next_level_; }

 private:
  Part part_ = Part::before_first_record;
  bool at_entry_start_ = true;
  bool name_expected_ = false;
  std::string first_record_name_;
  int next_level_ = 0;
};

// Reads the record layout copylib at `record_layout_path` as the compiler
// reads it, its COPY statements read through, and leaves in `lenient` its
// first record's name, whether that record is elementary, which of the names
// the key and FD clauses use are names of the layout, the columns its lines
// move, and where each copy of the layout qualifies a reference to one of
// its items (OCCURS ... DEPENDING ON, RENAMES ... THRU; a second pass finds
// which names are items, only where there are references), and, where the
// layout's first binary or packed usage stands in a copylib that a COPY
// statement copies, that statement's line, for the layout copy's note. Holds
// only those names, whatever the layout's length; refuses a reference it
// cannot qualify.
void scan_record_layout(const CopylibAccess& access, LenientFindings& lenient);

}  // namespace kestril
