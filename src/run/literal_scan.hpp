// The literals of COBOL text, character by character: the one scanner by
// which every reader of copylib text tells program text from the inside of
// a literal.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace kestril {

class LiteralScan {
 public:
  // `open_quote`: the quote of a literal that the text before left open
  // (a continued literal), or 0.
  explicit LiteralScan(char open_quote = 0) : open_(open_quote) {}

  // Takes the next character; true when it stands outside every literal (a
  // literal's own quotes stand inside it). A doubled quote inside a literal
  // closes it and opens it again: the literal goes on.
  bool outside(char c) {
    if (open_ != 0) {
      if (c == open_) open_ = 0;
      return false;
    }
    if (c == '"' || c == '\'') {
      open_ = c;
      return false;
    }
    return true;
  }

  // The quote of the literal left open by the characters taken, or 0.
  char open_quote() const { return open_; }

 private:
  char open_;
};

// The first word of `text` outside its literals, in upper case, for which
// `wanted(word)` holds; a word ends at a space, a period, a comma, a
// semicolon or the end of the text.
template <class Wanted>
std::optional<std::string> first_word_outside_literals(std::string_view text, Wanted wanted) {
  std::string word;
  LiteralScan scan;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (!scan.outside(c)) {
      word.clear();
      continue;
    }
    if (c == ' ' || c == '.' || c == ',' || c == ';') {
      if (!word.empty() && wanted(std::string_view(word))) return word;
      word.clear();
      continue;
    }
    word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return std::nullopt;
}

}  // namespace kestril
