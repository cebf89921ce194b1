#include "guard/text_record_count.hpp"

#include <gtest/gtest.h>

#include <string>

#include "guard/true_count.hpp"

namespace kestril {
namespace {

// Records of 5 bytes, counted as the runtime reads them and the program
// skips them.
struct Case {
  const char* name;
  std::string text;
  std::int64_t records;
  bool nulls_escaped = false;
};

const Case cases[] = {
    {"LinesEndedByLineFeeds", "AAAAA\nBB\nC\n", 3},
    {"LastLineWithoutLineFeed", "AAAAA\nBB", 2},
    {"EmptyAndBlankLinesAreSkipped", "\n     \n  \nA\n\n", 1},
    {"CarriageReturnsAreDropped", "A\r\n\r\n\r", 1},
    {"LineCutAtTheRecordLengthBeforeItsText", "     X\n   \n", 0},
    {"TextWithinTheRecordCounts", "    X\n", 1},
    {"LowValuesFillingTheRecordAreSkipped",
     std::string(5, '\0') + "\n" + std::string(7, '\0') + "\n", 0},
    {"LowValuesFilledOutWithSpacesCount", std::string(3, '\0') + "\n", 1},
    {"EscapedLineFeedStaysInTheRecord", std::string("A\0\nB\n", 5), 1, true},
    {"UnescapedNulIsData", std::string("A\0\nB\n", 5), 2},
};

class Counting : public ::testing::TestWithParam<Case> {};

TEST_P(Counting, AsTheProgramWrites) {
  const Case& c = GetParam();
  TextRecordCounter whole(5, c.nulls_escaped);
  whole.take(c.text);
  EXPECT_EQ(whole.records(), c.records);
  // Handed over a byte at a time, the count is the same.
  TextRecordCounter bytewise(5, c.nulls_escaped);
  for (const char byte : c.text) bytewise.take(std::string_view(&byte, 1));
  EXPECT_EQ(bytewise.records(), c.records);
}

INSTANTIATE_TEST_SUITE_P(TextRecords, Counting, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's counter shows seven digits; with a counter of three, the
// true count follows from 1000 on.
TEST(TrueCount, FollowsOnceTheCounterCannotShowIt) {
  EXPECT_EQ(true_count_line(999, "loaded to", "c.dat", 1000), std::nullopt);
  EXPECT_EQ(true_count_line(1000, "loaded to", "c.dat", 1000),
            "1000 records loaded to c.dat: the program's count above shows only its last 3 "
            "digits");
  EXPECT_EQ(true_count_line(9'999'999, "written to", "d.txt"), std::nullopt);
  EXPECT_EQ(true_count_line(10'000'001, "written to", "d.txt"),
            "10000001 records written to d.txt: the program's count above shows only its last "
            "7 digits");
}

}  // namespace
}  // namespace kestril
