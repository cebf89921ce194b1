/*
 * Runs CutLineScan over a table of small texts, with and without NUL escapes, and compares the
 * line and offset it finds with the expected ones. Each case gives its text as blocks, so the same
 * loop also covers state carried from one block to the next.
 */
#include "guard/cut_lines.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestril {
namespace {

// Lines read into a record of 4 bytes, given in blocks, as the runtime
// reads a line sequential file: carriage returns dropped, and under
// COB_LS_NULLS a byte after a NUL is data.
TEST(CutLineScan, FindsTheFirstByteTheRecordWouldLose) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    bool nul_escapes;
    std::optional<std::int64_t> line;  // empty: nothing lost
    std::int64_t offset = 0;
  };
  using namespace std::string_literals;
  // Texts with a NUL in them need the s suffix, since a plain literal would end at the NUL when
  // made into a string.
  const Case cases[] = {
      {"lines of the record's length or shorter", {"abcd\nab\n\nabcd"}, false, std::nullopt},
      {"a longer second line", {"abcd\nabcdef\n"}, false, 2, 9},
      {"the last line without its line feed", {"ab\nabcde"}, false, 2, 7},
      {"spaces past the record lose nothing", {"abcd   \nab\n"}, false, std::nullopt},
      {"a letter after such spaces", {"abcd   x\n"}, false, 1, 7},
      {"CR LF ends a line of the record's length", {"abcd\r\nabcd\r\n"}, false, std::nullopt},
      {"a dropped carriage return does not count", {"ab\rcd\n"}, false, std::nullopt},
      {"a line across two blocks", {"abc", "de\n"}, false, 1, 4},
      {"a line that fits across two blocks", {"ab", "cd\nx\n"}, false, std::nullopt},
      {"a carriage return in a block that fits", {"a\rb", "cd\n"}, false, std::nullopt},
      {"a NUL without COB_LS_NULLS is data", {"abc\0e\n"s}, false, 1, 4},
      {"an escape takes one byte of the record", {"ab\0\x01d\n"s}, true, std::nullopt},
      {"an escaped line feed is data", {"abc\0\nd\n"s}, true, 1, 5},
      {"an escape across two blocks", {"abc\0"s, "\x01"s "x\n"}, true, 1, 5},
      {"a longer line under COB_LS_NULLS", {"abcd\nabcdx\n"}, true, 2, 9},
  };
  for (const Case& c : cases) {
    // Each case needs a scan of its own, because the line count, offset and result stay in it.
    CutLineScan scan(4, c.nul_escapes);
    for (const std::string& block : c.blocks) scan.scan(block);
    // This has to be an ASSERT: the lines below read through found, which must hold a value by
    // then.
    ASSERT_EQ(scan.found.has_value(), c.line.has_value()) << c.name;
    if (!c.line) continue;
    EXPECT_EQ(scan.found->line, *c.line) << c.name;
    EXPECT_EQ(scan.found->offset, c.offset) << c.name;
  }
}

}  // namespace
}  // namespace kestril
