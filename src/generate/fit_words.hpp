// Fitting words into the width of generated source lines: the one routine by
// which every line maker of the generated source breaks text that one line
// cannot hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestril {

// A piece of text that a line takes whole (a word, or a literal with its
// spaces), and the spaces written before it where it follows another word on
// a line.
struct FitWord {
  std::string_view text;
  std::size_t spaces_before = 1;
};

// The lines that `words` make in `width` characters: the first line begins
// with `first_indent` spaces, every other with `next_indent`; a line takes
// the words that fit on it, each after its spaces, and a word that does not
// fit begins the next line. A line always takes its first word, however
// long: a caller that cannot write such a line refuses or cuts the word
// before.
std::vector<std::string> fit_words(const std::vector<FitWord>& words, std::size_t width,
                                   std::size_t first_indent = 0, std::size_t next_indent = 0);

// The words of `text` between spaces, each with the spaces written before it.
std::vector<FitWord> words_between_spaces(std::string_view text);

}  // namespace kestril
