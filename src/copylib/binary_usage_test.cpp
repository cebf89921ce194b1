// Which record layout lines declare binary or packed data.
#include "copylib/binary_usage.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestril {
namespace {

TEST(BinaryUsage, NamesTheUsageWordOfADataLineAndNothingElse) {
  struct Case {
    std::string line;
    std::string usage;  // empty: none
  };
  const Case cases[] = {
      {"           05  BAL    PIC S9(7)V99 COMP-3.", "COMP-3"},
      {"           05  BAL    PIC S9(7)V99 USAGE IS PACKED-DECIMAL.", "PACKED-DECIMAL"},
      {"           05  CNT    PIC 9(4) USAGE BINARY.", "BINARY"},
      {"           05  CNT    PIC 9(4) comp.", "COMP"},
      {"           05  CNT    PIC 9(9) COMP-5 VALUE 0.", "COMP-5"},
      {"           05  RATE   COMP-1.", "COMP-1"},
      {"           05  RATE   USAGE COMPUTATIONAL-2,", "COMPUTATIONAL-2"},
      {"           05  PTR    POINTER.", "POINTER"},
      {"           05  IX     INDEX.", "INDEX"},
      {"           05  N      BINARY-LONG SIGNED.", "BINARY-LONG"},
      // Names and literals that only look like usages.
      {"           05  COMP-CODE          PIC X(4).", ""},
      {"           05  CUST-INDEX         PIC 9(4).", ""},
      {"           05  TAG    PIC X(4) VALUE 'COMP'.", ""},
      {"           05  TAG    PIC X(6) VALUE \"BINARY\".", ""},
      {"           05  ROWS   OCCURS 5 INDEXED BY ROW-IX PIC X.", ""},
      // Comments.
      {"      *    BALANCE IS COMP-3 IN THE OLD FILE", ""},
      {"      /    COMP-3", ""},
      {"           05  BAL    PIC 9(7).  *> was COMP-3", ""},
      {"*> COMP-3", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto usage = binary_usage_in(c.line);
    EXPECT_EQ(usage ? std::string(*usage) : std::string(), c.usage);
  }
}

// Column 7 marks no comment in the text of a numbered copylib.
TEST(BinaryUsage, Column7MarksNoCommentInANumberedCopylib) {
  // A numbered copylib's line keeps only its program text: its column 7 is
  // text, and a comment there reads "*>".
  EXPECT_EQ(binary_usage_in("    05*A PIC 9 COMP.", false),
            std::optional<std::string_view>("COMP"));
  EXPECT_EQ(binary_usage_in("    05*A PIC 9 COMP.", true), std::nullopt);
}

}  // namespace
}  // namespace kestril
