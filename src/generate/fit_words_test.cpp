// The one routine that breaks text into lines of a width.
#include "generate/fit_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestril {
namespace {

TEST(FitWords, LinesTakeTheWordsThatFitAndTheNextLineBeginsAtAWord) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    std::size_t first_indent;
    std::size_t next_indent;
    std::vector<std::string> lines;
  };
  // In the case with indents, the first line reaches 2 + 2 = 4 and then 7 with BB, and CC would
  // make it 10. The next line starts at 4, reaches 6 with CC, and DD would make it 9, past the
  // width of 8.
  const Case cases[] = {
      {"fits on one line", "A BB CCC", 8, 0, 0, {"A BB CCC"}},
      {"a word ending at the width stays", "AAAA BBB", 8, 0, 0, {"AAAA BBB"}},
      {"one past the width goes on", "AAAA BBBB", 8, 0, 0, {"AAAA", "BBBB"}},
      {"the spaces as written are kept and count", "AA   BB CC", 8, 0, 0, {"AA   BB", "CC"}},
      {"indents count in the width", "AA BB CC DD", 8, 2, 4, {"  AA BB", "    CC", "    DD"}},
      {"a word longer than a line stands alone", "A LONGWORD B", 5, 0, 0,
       {"A", "LONGWORD", "B"}},
      {"nothing makes no line", "", 8, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both functions are checked together, so the spacing counted by the splitter is what the
    // packer works with. The words point into c.text, which lives as long as the table of cases.
    EXPECT_EQ(fit_words(words_between_spaces(c.text), c.width, c.first_indent, c.next_indent),
              c.lines);
  }
}

}  // namespace
}  // namespace kestril
