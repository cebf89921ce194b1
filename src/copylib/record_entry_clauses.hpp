// The clauses of a record's 01 entry that its items take over. Both
// readings leave the layout's first 01 entry out and put the generated
// program's own (`01  SEQ-RECORD.`, `01  ISAM-RECORD.`) in its place, so
// such a clause would be lost with it: `01 CUSTOMER-RECORD USAGE COMP-5.`
// makes each PIC 9(4) item 2 bytes in the shop's programs and 4 in the
// generated one, `SIGN LEADING SEPARATE` a byte more for each signed item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestril {

// Whether `word` (upper case, outside a literal) begins or continues a
// clause that changes the items under a group: a usage other than DISPLAY
// (COMP-5, PACKED-DECIMAL, NATIONAL, ...), SIGN, LEADING, TRAILING,
// SEPARATE, SYNC or SYNCHRONIZED.
bool is_inherited_clause_word(std::string_view word);

// The first such word of `entry`, a line of program text (upper or lower
// case) holding a group's entry: comments from "*>" on and literals are not
// looked at.
std::optional<std::string> inherited_clause_in(std::string_view entry);

// The message of the refusal of such a clause in the first record's entry.
std::string inherited_clause_refusal(std::string_view word);

}  // namespace kestril
