#include "guard/text_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestril {
namespace {

// The carriage return scan over a file given in blocks, as the runtime
// reads a line sequential file: a CR right before its LF ends a line, any
// other is dropped; under COB_LS_NULLS a byte after a NUL is data.
TEST(CarriageReturnScan, FindsTheFirstOneThatEndsNoLine) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    bool nul_escapes;
    std::optional<std::int64_t> line;  // empty: none found
    std::int64_t offset = 0;
    bool unescaped_nul = false;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"CR LF line ends", {"ab\r\ncd\r\n"}, false, std::nullopt},
      {"inside the second line", {"ab\r\nc\rd\n"}, false, 2, 5},
      {"CR CR LF: the first is dropped", {"ab\r\r\n"}, false, 1, 2},
      {"at the end of the file", {"ab\ncd\r"}, false, 2, 5},
      {"CR LF across two blocks", {"ab\r", "\ncd\n"}, false, std::nullopt},
      {"CR and another byte across two blocks", {"ab\r", "x\n"}, false, 1, 2},
      {"escaped by a NUL", {"a\0\rb\n"s}, true, std::nullopt},
      {"escape across two blocks", {"a\0"s, "\rb\n"}, true, std::nullopt},
      {"a NUL without COB_LS_NULLS is data", {"a\0\rb\n"s}, false, 1, 2},
      {"an escaped NUL escapes nothing", {"a\0\0\rb\n"s}, true, 1, 3},
      {"an escaped line feed ends no line", {"a\0\nb\rc\n"s}, true, 1, 4},
      // Under COB_LS_NULLS the runtime writes a NUL only before a byte below
      // x"20": one before a letter comes from a file written without it.
      {"a NUL before a letter under COB_LS_NULLS", {"ab\ncd\0e\n"s}, true, 2, 5, true},
      {"a NUL before a letter across two blocks", {"ab\0"s, "e\n"}, true, 1, 2, true},
      {"a NUL before a letter without COB_LS_NULLS is data", {"ab\0e\n"s}, false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    CarriageReturnScan scan;
    scan.nul_escapes = c.nul_escapes;
    for (const std::string& block : c.blocks) scan.scan(block);
    scan.finish();
    ASSERT_EQ(scan.found.has_value(), c.line.has_value()) << c.name;
    if (!c.line) continue;
    EXPECT_EQ(scan.found->line, *c.line) << c.name;
    EXPECT_EQ(scan.found->offset, c.offset) << c.name;
    EXPECT_EQ(scan.found->unescaped_nul, c.unescaped_nul) << c.name;
  }
}

TEST(HexLiteral, EveryByteAsTwoDigits) {
  EXPECT_EQ(hex_literal(std::string("\x00\x0a\xff A", 5)), "x\"000AFF2041\"");
  EXPECT_EQ(hex_literal(""), "x\"\"");
}

}  // namespace
}  // namespace kestril
