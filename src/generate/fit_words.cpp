/*
 * Breaks text into lines in two steps: one function cuts it into words that remember the spaces
 * before them, the other packs such words greedily into lines. The words are views, so the text
 * they were cut from must outlive them. Spaces before a word that begins a line are dropped, as
 * are spaces after the last word.
 */
#include "generate/fit_words.hpp"

#include "run/text.hpp"

namespace kestril {

std::vector<std::string> fit_words(const std::vector<FitWord>& words, std::size_t width,
                                   std::size_t first_indent, std::size_t next_indent) {
  std::vector<std::string> lines;
  std::string line(first_indent, space);
  bool line_has_text = false;
  for (const FitWord& word : words) {
    // Without the check for text, a word too long for any line would push out a line of bare
    // indent. For "AA   BB CC" in width 8, BB ends at 2 + 3 + 2 = 7 and stays, while CC would end
    // at 10 and goes on.
    if (line_has_text && line.size() + word.spaces_before + word.text.size() > width) {
      lines.push_back(std::move(line));
      // Gives the moved-from string a known content again before it is reused.
      line.assign(next_indent, space);
      line_has_text = false;
    }
    if (line_has_text) line.append(word.spaces_before, space);
    line += word.text;
    line_has_text = true;
  }
  if (line_has_text) lines.push_back(std::move(line));
  return lines;
}

std::vector<FitWord> words_between_spaces(std::string_view text) {
  std::vector<FitWord> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(space, at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(space, start);
    if (end == std::string_view::npos) end = text.size();
    // At this point `at` is still the end of the previous word, or 0 for the first, so the
    // difference is the run of spaces between them.
    words.push_back({text.substr(start, end - start), start - at});
    at = end;
  }
  return words;
}

}  // namespace kestril
