/*
 * Finds the first word in a group's entry whose clause the items below inherit, and builds the
 * message that refuses it. inherited_clause_in() drops the comment and tests the words outside
 * literals with is_inherited_clause_word().
 */
#include "copylib/record_entry_clauses.hpp"

#include "copylib/binary_usage.hpp"
#include "run/literal_scan.hpp"

namespace kestril {

// The comparison is exact and in upper case; words outside the fixed list count only if
// binary_usage_in() knows them.
bool is_inherited_clause_word(std::string_view word) {
  for (std::string_view clause_word :
       {"SIGN", "LEADING", "TRAILING", "SEPARATE", "SYNC", "SYNCHRONIZED", "NATIONAL"}) {
    if (word == clause_word) return true;
  }
  return binary_usage_in(word, false).has_value();
}

std::optional<std::string> inherited_clause_in(std::string_view entry) {
  // Without a "*>", find() returns npos and substr() keeps the whole entry.
  return first_word_outside_literals(entry.substr(0, entry.find("*>")),
                                     [](std::string_view word) {
                                       return is_inherited_clause_word(word);
                                     });
}

std::string inherited_clause_refusal(std::string_view word) {
  return "the first record's 01 entry declares " + std::string(word) +
         ", which every item under it takes over; the generated program puts its own 01"
         " entry in place of yours, without the clause, and would lay out the fields"
         " otherwise than your programs do (other lengths, the key at other bytes). Write the"
         " clause on the items it is for, or under a group of level 02 to 49 below the 01";
}

}  // namespace kestril
