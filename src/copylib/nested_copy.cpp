/*
 * Replaces COPY statements in a stream of words by the words of the copylibs they name.
 * read_all_words_expanded() reads a whole copylib, then feeds its words to a CopyReader, which
 * passes them to its sink or gathers them from COPY to the period. At the period read_through()
 * parses the statement, calls read_all_words_expanded() one level deeper, applies REPLACING and
 * sends the result to the same sink. Every level works on one shared CopylibReading, so its state
 * is set aside before the nested read and put back after it. finish() has to follow the last word.
 */
#include "copylib/nested_copy.hpp"

#include <cctype>
#include <utility>

#include "copylib/lenient_text.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"

namespace kestril {
namespace {

// COPY statements nested deeper than this are taken for a copylib that
// copies itself.
constexpr int deepest_nesting = 20;

// A text word as the compiler's COPY REPLACING compares them: a literal, a
// run of letters, digits, hyphens and underscores, or one other character
// (":", "(", ")" ...). `glued` when it follows the one before it without a
// separator: X-:P: is the four words X-, :, P and :, glued together.
struct TextWord {
  std::string text;
  bool literal = false;
  bool glued = false;
};

// The cast is needed because isalnum() is undefined for negative values, which a plain char above
// 0x7F can have.
bool is_word_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// The first piece of each source word is not glued and the later ones are, so replaced() can put
// the pieces together again: 9,999.99 becomes 9 and the glued pieces "," 999 "." 99. A literal
// stays whole with its quotes.
void add_text_words(const SourceWord& word, std::vector<TextWord>& into) {
  if (word.literal) {
    into.push_back({word.text, true, false});
    return;
  }
  const std::string& text = word.text;
  std::size_t at = 0;
  bool glued = false;
  while (at < text.size()) {
    std::size_t end = at + 1;
    if (is_word_character(text[at])) {
      while (end < text.size() && is_word_character(text[end])) ++end;
    }
    into.push_back({text.substr(at, end - at), false, glued});
    glued = true;
    at = end;
  }
}

// Spacing does not count, so glued is left out of the comparison. Letter case does: words outside
// literals arrive upper-cased, literals as written, quotes included.
bool same_word(const TextWord& a, const TextWord& b) {
  return a.literal == b.literal && a.text == b.text;
}

// whole compares a sequence of text words; leading and trailing compare the start or end of a
// single one.
enum class Match { whole, leading, trailing };

struct Replacing {
  Match match = Match::whole;
  std::vector<TextWord> from;
  std::vector<TextWord> by;
};

// The words of a COPY statement, read one by one.
class Statement {
 public:
  // Path and words are held by reference and must outlive the statement. The first word is COPY
  // itself, and its line is the one every refusal names.
  Statement(CopylibReading& copylib, Console& console, const std::string& path,
            const std::vector<SourceWord>& words)
      : copylib_(copylib), console_(console), path_(path), words_(words) {}
  // Also true when the words run out, so a loop that waits for the period ends. take() does not
  // check the range: ask at_period() or is() before it.
  bool at_period() const { return next_ >= words_.size() || is("."); }
  bool is(std::string_view text) const {
    return next_ < words_.size() && !words_[next_].literal && words_[next_].text == text;
  }
  const SourceWord& take() { return words_[next_++]; }
  [[noreturn]] void refuse(const std::string& what) const {
    refuse_copylib_line(copylib_, console_, path_, words_.front().line, "COPY statement: " + what);
  }

  // A copylib or library name: a word, as written, or a literal's text.
  std::string take_name(std::string_view what) {
    if (at_period()) refuse(std::string(what) + " expected");
    const SourceWord& word = take();
    if (word.literal) {
      // A literal with a prefix before its quote, such as x'4142', is refused as a name.
      if (word.text.size() < 2 || (word.text.front() != '"' && word.text.front() != '\'')) {
        refuse(std::string(what) + " expected, found " + shortened(word.text));
      }
      return word.text.substr(1, word.text.size() - 2);
    }
    // The spelling in the copylib is preferred to the upper-cased text, since file names can
    // depend on case.
    return word.spelled.empty() ? word.text : word.spelled;
  }

  // A REPLACING operand: pseudo-text (==...==), a literal, or a word with
  // the qualifiers after it.
  std::vector<TextWord> take_operand() {
    if (at_period()) refuse("an operand of REPLACING expected");
    std::vector<TextWord> operand;
    const SourceWord& first = take();
    if (!first.literal && first.text.starts_with("==")) {
      // The == marks may be attached to words or stand alone. ==:P:== leaves ":P:==", which closes
      // at once and gives :P: as three text words; ==== leaves "==", which closes with an empty
      // operand. In == A B == the first rest is empty, A and B are added one by one, and the last
      // == closes.
      std::string rest = first.text.substr(2);
      for (;;) {
        const bool closes = rest.size() >= 2 && rest.ends_with("==");
        if (closes) rest.resize(rest.size() - 2);
        if (!rest.empty()) add_text_words(SourceWord{rest, 0, 0, false, {}, false}, operand);
        if (closes) return operand;
        if (next_ >= words_.size()) refuse("pseudo-text without its closing ==");
        const SourceWord& word = take();
        if (word.literal) {
          add_text_words(word, operand);
          rest.clear();
        } else {
          rest = word.text;
          if (rest == ".") {
            operand.push_back({".", false, false});
            rest.clear();
          }
        }
      }
    }
    add_text_words(first, operand);
    // A qualified name becomes one sequence: A OF B is the three text words A, OF and B, and
    // matches only where all three follow each other.
    while (is("OF") || is("IN")) {
      add_text_words(take(), operand);
      if (at_period()) refuse("a name expected after OF or IN");
      add_text_words(take(), operand);
    }
    return operand;
  }

 private:
  CopylibReading& copylib_;
  Console& console_;
  const std::string& path_;
  const std::vector<SourceWord>& words_;
  std::size_t next_ = 1;  // after COPY
};

// `words` with each replacement made, left to right; text put in by a
// replacement is not looked at again.
std::vector<SourceWord> replaced(const std::vector<SourceWord>& words,
                                 const std::vector<Replacing>& replacings) {
  // All words are flattened into one list, so an operand of several words can match across the
  // borders of source words.
  std::vector<TextWord> text;
  for (const SourceWord& word : words) add_text_words(word, text);
  std::vector<TextWord> result;
  std::size_t at = 0;
  while (at < text.size()) {
    bool done = false;
    // The operands are tried in the order written, and the first that matches at this position
    // wins.
    for (const Replacing& replacing : replacings) {
      if (replacing.match == Match::whole) {
        if (replacing.from.empty() || at + replacing.from.size() > text.size()) continue;
        bool all = true;
        for (std::size_t i = 0; i < replacing.from.size() && all; ++i) {
          all = same_word(text[at + i], replacing.from[i]);
        }
        if (!all) continue;
        for (std::size_t i = 0; i < replacing.by.size(); ++i) {
          TextWord word = replacing.by[i];
          // The replacement takes over the glue of the word it displaces: X-:P: with :P: replaced
          // by ABC gives X- and a glued ABC, joined below to X-ABC.
          if (i == 0) word.glued = text[at].glued;
          result.push_back(word);
        }
        at += replacing.from.size();
        done = true;
        break;
      }
      // LEADING and TRAILING: part of one word, both operands one word.
      const TextWord& word = text[at];
      // read_through() has made sure that there is exactly one word here, so front() is valid.
      const std::string& part = replacing.from.front().text;
      if (word.literal || word.text.size() < part.size()) continue;
      const bool leading = replacing.match == Match::leading;
      if (leading ? !word.text.starts_with(part) : !word.text.ends_with(part)) continue;
      const std::string by = replacing.by.empty() ? std::string() : replacing.by.front().text;
      TextWord changed = word;
      // LEADING WS- BY CUST- turns WS-NAME into CUST- plus NAME; TRAILING -IN BY -OUT turns REC-IN
      // into REC plus -OUT.
      changed.text = leading ? by + word.text.substr(part.size())
                             : word.text.substr(0, word.text.size() - part.size()) + by;
      if (!changed.text.empty()) result.push_back(changed);
      ++at;
      done = true;
      break;
    }
    if (!done) result.push_back(text[at++]);
  }
  // Glued pieces become one source word again. Their line and column are zero here; read_through()
  // sets them.
  std::vector<SourceWord> joined;
  for (const TextWord& word : result) {
    if (word.glued && !joined.empty() && !joined.back().literal && !word.literal) {
      joined.back().text += word.text;
    } else {
      joined.push_back(SourceWord{word.text, 0, 0, word.literal, {}, false});
    }
  }
  return joined;
}

}  // namespace

CopyReader::CopyReader(const CopylibAccess& access, std::string path, Sink sink, int depth)
    : access_(access), path_(std::move(path)), sink_(std::move(sink)), depth_(depth) {}

// A non-empty statement_ means that a COPY statement is being gathered. Its words, the closing
// period included, never reach the sink; only the words that replace it do.
void CopyReader::take(const SourceWord& word) {
  if (!statement_.empty()) {
    statement_.push_back(word);
    if (!word.literal && word.text == ".") read_through();
    return;
  }
  if (!word.literal && word.text == "COPY") {
    statement_.push_back(word);
    return;
  }
  sink_(word);
}

void CopyReader::finish() {
  if (!statement_.empty()) {
    refuse_copylib_line(access_.copylib, access_.console, path_, statement_.front().line,
                        "COPY statement without its period");
  }
}

void CopyReader::read_through() {
  // The words move to a local that outlives the Statement referring to them, and statement_ is
  // emptied so that the next word starts afresh.
  const std::vector<SourceWord> words = std::move(statement_);
  statement_.clear();
  Statement statement(access_.copylib, access_.console, path_, words);
  std::string name = statement.take_name("the copylib's name");
  if (statement.is("OF") || statement.is("IN")) {
    statement.take();
    // The library becomes a directory before the name: COPY A OF LIB looks for LIB/A on Linux and
    // LIB\A elsewhere.
    name = statement.take_name("the library's name") + (is_linux(access_.args) ? "/" : "\\") + name;
  }
  // SUPPRESS concerns the compiler's listing only, so it is accepted without effect.
  if (statement.is("SUPPRESS")) {
    statement.take();
    if (statement.is("PRINTING")) statement.take();
  }
  std::vector<Replacing> replacings;
  if (statement.is("REPLACING")) {
    statement.take();
    while (!statement.at_period()) {
      Replacing replacing;
      if (statement.is("LEADING") || statement.is("TRAILING")) {
        replacing.match = statement.take().text == "LEADING" ? Match::leading : Match::trailing;
      }
      replacing.from = statement.take_operand();
      if (!statement.is("BY")) statement.refuse("BY expected in REPLACING");
      statement.take();
      replacing.by = statement.take_operand();
      // The size is tested before from[0] is read. An empty right side is allowed and removes the
      // matched part.
      if (replacing.match != Match::whole &&
          (replacing.from.size() != 1 || replacing.by.size() > 1 || replacing.from[0].literal)) {
        statement.refuse("LEADING and TRAILING take one word on each side of BY");
      }
      if (replacing.from.empty()) statement.refuse("REPLACING of empty pseudo-text");
      replacings.push_back(std::move(replacing));
    }
    if (replacings.empty()) statement.refuse("REPLACING without an operand");
  }
  if (!statement.at_period()) {
    statement.refuse("not taken from " + shortened(statement.take().text) + " on");
  }
  // The outermost copylib has depth 0. One at depth 19 can still copy another, but a COPY inside
  // that one, at depth 20, is refused.
  if (depth_ >= deepest_nesting) {
    statement.refuse("COPY " + name + ": COPY statements nested more than " +
                     std::to_string(deepest_nesting) + " deep; does a copylib copy itself?");
  }
  // The length includes the library and its separator, and has to fit the fixed-width field filled
  // below. An empty literal gives an empty name.
  if (name.empty() || name.size() > Field80::width) {
    statement.refuse("COPY " + shortened(name) + ": a copylib name of 1 to " +
                     std::to_string(Field80::width) + " characters expected");
  }

  // The copylib open now, if any, is put aside while the nested one is read.
  CopylibReading& copylib = access_.copylib;
  std::unique_ptr<InputFile> open_file = std::move(copylib.copylib_file);
  CopylibBlock open_block = std::move(copylib.copylib_block);
  const Field80 open_name = copylib.copylib_name;
  const Field80 open_path = copylib.copylib_path;
  const char open_numbered = copylib.numbered_flag;
  // A new block keeps the nested read from starting in the outer copylib's buffered data.
  copylib.copylib_block = CopylibBlock{};
  copylib.copylib_name = Field80(name);
  if (!find_copylib(access_.args, copylib, access_.files, access_.console)) {
    // The hint comes first because the refusal ends the run; for the same reason nothing is put
    // back on this path.
    access_.not_found_hint();
    refuse_copylib_line(
        copylib, access_.console, path_, words.front().line,
        "COPY " + name + ": the copylib is not found (the places tried are shown above)");
  }
  const std::string nested_path(without_trailing_spaces(copylib.copylib_path.view()));
  std::vector<SourceWord> nested;
  read_all_words_expanded(access_, nested, depth_ + 1);
  copylib.copylib_file = std::move(open_file);
  copylib.copylib_block = std::move(open_block);
  copylib.copylib_name = open_name;
  copylib.copylib_path = open_path;
  copylib.numbered_flag = open_numbered;
  copylib.file_status_code = Text<2>("00");

  // COPY statements inside the nested copylib are already expanded, so this REPLACING reaches
  // their words too.
  if (!replacings.empty()) nested = replaced(nested, replacings);
  for (SourceWord& word : nested) {
    // Each level overwrites the place, so words from deep nesting end up at the outermost COPY
    // statement.
    word.line = words.front().line;
    word.column = words.front().column;
    word.nested = true;
    sink_(word);
  }
}

bool read_all_words_expanded(const CopylibAccess& access, std::vector<SourceWord>& words,
                             int depth) {
  const std::string path(without_trailing_spaces(access.copylib.copylib_path.view()));
  std::vector<SourceWord> read;
  // The result concerns this copylib alone; what nested ones return is not used.
  const bool numbered = read_all_words(access.copylib, access.console, read);
  CopyReader reader(
      access, path, [&words](const SourceWord& word) { words.push_back(word); }, depth);
  for (const SourceWord& word : read) reader.take(word);
  reader.finish();
  return numbered;
}

std::vector<SourceWord> expanded_words_of(const CopylibAccess& access, const Field80& name) {
  // The search takes its name from the shared state, so it is set first. Unlike read_through(),
  // nothing is put back afterwards.
  access.copylib.copylib_name = name;
  locate_copylib(access);
  std::vector<SourceWord> words;
  read_all_words_expanded(access, words);
  return words;
}

}  // namespace kestril
