/*
 * Turns the SELECT copylib into key clauses. analyze_select_lenient finds the copylib, reads its
 * words with COPY statements expanded, and hands them to take_key_clauses, which walks the
 * statement once through a Words cursor and calls take_key_clause at each RECORD or ALTERNATE that
 * opens a key. The cursor is shared by reference, so each step goes on where the last one stopped.
 * Whatever cannot be taken ends the run with a message, so the code after a check can rely on it.
 * The layout is not looked at here: a key is kept as a name with its qualifiers.
 */
#include "analysis/lenient_select.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "copylib/lenient_text.hpp"
#include "copylib/nested_copy.hpp"
#include "copylib/search.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// Words that begin a clause of the SELECT statement, or end it: none of them
// can be a data name.
bool begins_clause(const SourceWord& word) {
  // OF and IN are in the list so that a name missing after a connector, as in CUST-ID OF OF, is
  // refused rather than taken as a qualifier.
  return word.text == "." ||
         is_any(word,
                {"ACCESS",       "ALTERNATE", "ASSIGN",  "COLLATING", "FILE",       "LOCK",
                 "ORGANIZATION", "INDEXED",   "PADDING", "PASSWORD",  "RECORD",     "RESERVE",
                 "SHARING",      "STATUS",    "WITH",    "NO",        "DUPLICATES", "SUPPRESS",
                 "SOURCE",       "=",         "OF",      "IN",        "IS",         "KEY",
                 "SEQUENTIAL",   "RELATIVE",  "LINE",    "MODE",      "DYNAMIC",    "RANDOM"});
}

// The words of one statement, read one by one.
class Words {
 public:
  Words(CopylibReading& copylib, Console& console, const std::vector<SourceWord>& words)
      : copylib_(copylib), console_(console), words_(words) {}
  // peek and take do not check the bounds: ask at_end, or peek_is, which asks it, before calling
  // them.
  bool at_end() const { return next_ >= words_.size(); }
  const SourceWord& peek() const { return words_[next_]; }
  bool peek_is(std::initializer_list<std::string_view> texts) const {
    return !at_end() && is_any(peek(), texts);
  }
  const SourceWord& take() { return words_[next_++]; }
  // True when the word after the next one is one of `texts`.
  bool next_is(std::initializer_list<std::string_view> texts) const {
    return next_ + 1 < words_.size() && is_any(words_[next_ + 1], texts);
  }
  // Takes the next word when it is one of `texts`.
  bool take_if(std::initializer_list<std::string_view> texts, std::vector<std::string>& into) {
    if (!peek_is(texts)) return false;
    into.push_back(take().text);
    return true;
  }
  // At the end this is the last word's line, so a statement that breaks off is reported where its
  // text stops; 1 when there are no words at all.
  int line() const { return at_end() ? (words_.empty() ? 1 : words_.back().line) : peek().line; }
  [[noreturn]] void refuse(std::string_view what) {
    refuse_copylib_line(copylib_, console_, line(), what);
  }

  // A data name and the qualifiers after it.
  QualifiedName take_name(std::string_view what) {
    // at_end comes first because peek would read past the words; the message leaves out the word
    // found in that case.
    if (at_end() || peek().literal || begins_clause(peek())) {
      refuse(std::string(what) + " expected" +
             (at_end() ? std::string() : ", found " + peek().text));
    }
    QualifiedName name;
    name.name = take();
    // Connectors and qualifiers stay the same length, each connector belonging to the qualifier at
    // its index: CUST-NAME IN CUST-GROUP IN CUSTOMER-FILE gives IN, IN and CUST-GROUP,
    // CUSTOMER-FILE.
    while (peek_is({"OF", "IN"})) {
      name.connectors.push_back(take().text);
      if (at_end() || peek().literal || begins_clause(peek())) {
        refuse("a name expected after " + name.connectors.back());
      }
      name.qualifiers.push_back(take());
    }
    return name;
  }

 private:
  CopylibReading& copylib_;
  Console& console_;
  // Held by reference: the caller's words must outlive this object.
  const std::vector<SourceWord>& words_;
  std::size_t next_ = 0;
};

// Expects the next word to be RECORD or ALTERNATE. That word becomes opening.front(), by which the
// record key is later told from the alternate keys.
void take_key_clause(Words& words, std::vector<KeyClause>& clauses, bool alternate) {
  KeyClause clause;
  clause.opening.push_back(words.take().text);
  if (alternate) words.take_if({"RECORD"}, clause.opening);
  words.take_if({"KEY"}, clause.opening);
  words.take_if({"IS"}, clause.opening);
  clause.key = words.take_name("the key's name");
  if (words.take_if({"="}, clause.split_opening) ||
      words.take_if({"SOURCE"}, clause.split_opening)) {
    if (clause.split_opening.front() == "SOURCE") words.take_if({"IS"}, clause.split_opening);
    clause.split_parts.push_back(words.take_name("a field of the split key"));
    // The fields have no separator, so the list runs to a literal, a clause word or the end: in
    // CUST-KEY = CUST-CITY CUST-ID ALTERNATE it takes two fields and stops at ALTERNATE.
    while (!words.at_end() && !words.peek().literal && !begins_clause(words.peek())) {
      clause.split_parts.push_back(words.take_name("a field of the split key"));
    }
  }
  // [WITH] [NO] DUPLICATES, then SUPPRESS WHEN ..., in this order.
  if (words.peek_is({"WITH", "NO", "DUPLICATES"})) {
    while (words.peek_is({"WITH", "NO"})) clause.duplicates.push_back(words.take());
    if (!words.peek_is({"DUPLICATES"})) words.refuse("DUPLICATES expected");
    clause.duplicates.push_back(words.take());
  }
  if (words.peek_is({"SUPPRESS"})) {
    clause.suppress.push_back(words.take());
    if (words.peek_is({"WHEN"})) clause.suppress.push_back(words.take());
    if (words.peek_is({"ALL"})) clause.suppress.push_back(words.take());
    // The value is one word, a literal or a word such as SPACES, so here the statement's end is
    // what shows that it is missing.
    if (words.at_end() || words.peek().text == ".") words.refuse("SUPPRESS WHEN without a value");
    clause.suppress.push_back(words.take());
  }
  clauses.push_back(std::move(clause));
}

// The key clauses of the statement `statement` (SELECT to its period) into
// `lenient.key_clauses`; refuses what cannot be taken.
void take_key_clauses(LenientFindings& lenient, CopylibReading& copylib, Console& console,
                      const std::vector<SourceWord>& statement) {
  Words words(copylib, console, statement);
  std::vector<KeyClause>& clauses = lenient.key_clauses;
  clauses.clear();
  if (words.at_end() || !words.peek_is({"SELECT"})) {
    words.refuse(words.at_end() ? "no SELECT statement"
                                : "SELECT expected, found " + words.peek().text);
  }
  words.take();
  // Filled because take_if needs a place for the word; OPTIONAL is not kept.
  std::vector<std::string> optional;
  words.take_if({"OPTIONAL"}, optional);
  if (words.at_end() || words.peek().literal || begins_clause(words.peek())) {
    words.refuse("the file's name expected after SELECT");
  }
  lenient.select_file_name = words.take().text;
  bool indexed = false;
  bool after_on = false;
  // Lines count from 1, so 0 means that no period was found.
  int period_line = 0;
  while (!words.at_end()) {
    const SourceWord& word = words.peek();
    if (word.text == ".") {
      period_line = word.line;
      words.take();
      break;
    }
    if (is_any(word, {"INDEXED"})) indexed = true;
    // RECORD opens the record key, except in RECORD DELIMITER and in
    // LOCK MODE ... WITH LOCK ON RECORD.
    const bool record_key = is_any(word, {"RECORD"}) && !after_on && !words.next_is({"DELIMITER"});
    if (record_key || is_any(word, {"ALTERNATE"})) {
      if (record_key && std::any_of(clauses.begin(), clauses.end(), [](const KeyClause& clause) {
            return clause.opening.front() == "RECORD";
          })) {
        words.refuse("a second RECORD KEY clause");
      }
      take_key_clause(words, clauses, !record_key);
      // take_key_clause has already moved past the clause; the take at the end of the loop would
      // lose the word after it.
      after_on = false;
      continue;
    }
    // Holds for one word: in LOCK ON RECORD RECORD KEY the first RECORD is passed over and the
    // second opens the key.
    after_on = is_any(word, {"ON"});
    words.take();
  }
  // Words are left here when the loop stopped at the period.
  if (!words.at_end()) {
    refuse_copylib_line(copylib, console, words.line(),
                        "text after the period that ends the SELECT statement");
  }
  if (period_line == 0) words.refuse("the SELECT statement has no period at its end");
  // Asked before the missing record key, so a sequential file's SELECT, which has neither, is
  // refused for its organization.
  if (!indexed) error_stop(console, {"Error: SELECT statement is not for indexed file!"});
  if (!std::any_of(clauses.begin(), clauses.end(),
                   [](const KeyClause& clause) { return clause.opening.front() == "RECORD"; })) {
    refuse_copylib_line(copylib, console, period_line,
                        "the SELECT statement has no RECORD KEY clause");
  }
}

}  // namespace

void analyze_select_lenient(const CopylibAccess& access, StatementTables& tables,
                            LenientFindings& lenient) {
  // The name has to be set before locate_copylib, and the path is read after it.
  access.copylib.copylib_name = access.args.arg_select_copylib;
  locate_copylib(access);
  lenient.select_path = std::string(without_trailing_spaces(access.copylib.copylib_path.view()));
  std::vector<SourceWord> words;
  read_all_words_expanded(access, words);
  take_key_clauses(lenient, access.copylib, access.console, words);
  // Every key clause but the record key's is an alternate key.
  tables.alternate_keys = static_cast<int>(
      std::count_if(lenient.key_clauses.begin(), lenient.key_clauses.end(),
                    [](const KeyClause& clause) { return clause.opening.front() != "RECORD"; }));
}

}  // namespace kestril
