/*
 * Checks the fixed-width text operations, mostly through tables of cases that one loop runs
 * through the function under test. Functions that change a field get a fresh std::string or Text,
 * seen through a span, and the whole field is then compared, so that bytes which should have
 * stayed are checked too. Each loop adds the case's name or input to the failure message, since
 * the line number alone is the same for every row. Strings holding a NUL carry the `s` suffix,
 * without which they would end at that byte.
 */
#include "run/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestril {
namespace {

using namespace std::string_literals;

// A field of `width` bytes as a string, for tables of cases.
std::string field(std::string content, std::size_t width, char pad = ' ') {
  // Cuts as well as pads: content longer than `width` loses its end, so a case with a wrong width
  // changes silently.
  content.resize(width, pad);
  return content;
}

// `width` is the size of the destination, and `expected` must have exactly that many characters.
struct MoveCase {
  const char* name;
  std::string source;
  std::size_t width;
  std::string expected;
};

TEST(Move, PadsWithSpacesOrCutsOnTheRight) {
  const MoveCase cases[] = {
      {"shorter source is padded", "LINUX", 20, "LINUX" + std::string(15, ' ')},
      {"longer source is cut", "CUSTOMER-FILE", 8, "CUSTOMER"},
      {"equal width copied whole", "DUMP", 4, "DUMP"},
      {"empty source gives spaces", "", 5, "     "},
      {"any byte is copied", "\t\0\xFF\r"s, 6, "\t\0\xFF\r  "s},
  };
  for (const MoveCase& c : cases) {
    // Starts out full of 'x', so a position that move() fails to pad shows up in the comparison.
    std::string destination(c.width, 'x');
    move(c.source, std::span<char>(destination.data(), destination.size()));
    EXPECT_EQ(destination, c.expected) << c.name;
  }
}

TEST(Move, OverlappingViewOfTheSameFieldActsAsIfCopiedAside) {
  // Columns 8-72 of a copylib line moved onto the whole line.
  Text<120> record(field("000100 05  CUST-ID PIC X(6).", 72, '-') + "SEQ-AREA");
  // The first seven columns, "000100 ", drop out and the 65 bytes from column 8 land at column 1.
  // The other 55 columns become spaces, which also wipes "SEQ-AREA" from columns 73 to 80.
  move(record.view(8, 65), record.span());
  EXPECT_EQ(record.view(), field(field("05  CUST-ID PIC X(6).", 65, '-'), 120));

  // A move to the right over itself must not smear the first bytes.
  Text<10> shifted("ABCDEFGHIJ");
  // Six bytes go into eight, two columns to the right. Copied forward in place, the bytes just
  // written would be read again and give "ABABABAB"; the copy taken aside gives "ABABCDEF" and two
  // spaces.
  move(shifted.view(1, 6), shifted.span(3, 8));
  EXPECT_EQ(shifted.view(), "ABABCDEF  ");
}

TEST(Fill, SetsEveryByte) {
  for (char value : {space, high_value, low_value}) {
    // The seven letters fill the field and match none of the three values, so a byte left unset
    // fails the test.
    Text<7> text("content");
    fill(text.span(), value);
    EXPECT_TRUE(is_all(text.view(), value));
  }
}

struct CompareCase {
  std::string left;
  std::string right;
  bool equal;
};

// The first two rows are one pair in both orders, because equals() swaps its arguments by length.
// The tab and NUL rows show that only a space counts as padding, and the "NOFD" row that letter
// case matters.
TEST(Compare, ShorterSideTakenAsFilledWithSpaces) {
  const CompareCase cases[] = {
      {"DUMP    ", "DUMP", true},
      {"DUMP", "DUMP    ", true},
      {"DUMPS   ", "DUMP", false},
      {"nofd" + std::string(76, ' '), "nofd", true},
      {"nofd" + std::string(76, ' '), "NOFD", false},
      {"LINUX" + std::string(15, ' '), "LINUX", true},
      {" LINUX", "LINUX", false},
      {"LINUX\t", "LINUX", false},
      {"DUMP\0   "s, "DUMP", false},
      {"        ", "", true},
      {"", "", true},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(equals(c.left, c.right), c.equal) << "'" << c.left << "' vs '" << c.right << "'";
  }
}

TEST(Compare, FigurativeValues) {
  const auto high = Text<120>::filled(high_value);
  const auto low = Text<120>::filled(low_value);
  EXPECT_TRUE(is_all(high.view(), high_value));
  EXPECT_FALSE(is_blank(high.view()));
  EXPECT_TRUE(is_all(low.view(), low_value));
  EXPECT_FALSE(is_blank(low.view()));
  EXPECT_TRUE(is_blank(Text<80>().view()));
  EXPECT_FALSE(is_blank(Text<80>("x").view()));
  Text<120> almost = high;
  // Only the last byte differs, so the test fails if is_all() stops before the end of the field.
  almost.at(120) = space;
  EXPECT_FALSE(is_all(almost.view(), high_value));
}

// Pieces are views: the texts they show must outlive the table.
struct ConcatenateCase {
  const char* name;
  std::string target;  // initial content; its width is the target's
  std::int16_t pointer;
  std::vector<Piece> pieces;
  std::string expected;
  std::int16_t pointer_after;
};

// Each row checks both the text and the pointer. In the first, the clause gives the 21 characters
// before its double space and " OF ISAM-FILE" adds 13, so 34 are written and the pointer ends at
// 35. In the overflow row, "ABC" takes positions 8 to 10 and the pointer stops at 11, one past the
// width.
TEST(Concatenate, WritesPiecesFromThePointerOn) {
  const std::string clause = field("RECORD KEY IS CUST-ID", 120);
  const std::string blank80(80, ' ');
  const std::string custsel = field("CUSTSEL", 80);
  const std::string directory_with_space = field("C:\\COPY LIB", 80);
  const std::string eleven_spaces(11, ' ');
  const std::string key_line(120, 'K');
  const ConcatenateCase cases[] = {
      {"clause delimited by two spaces, then by size",
       std::string(120, ' '),
       1,
       {{clause, "  "}, {" OF ISAM-FILE"}},
       field("RECORD KEY IS CUST-ID OF ISAM-FILE", 120),
       35},
      {"blank piece delimited by a space gives nothing",
       blank80,
       1,
       {{blank80, " "}, {"\\", " "}, {custsel, " "}},
       field("\\CUSTSEL", 80),
       9},
      {"directory cut at its first space",
       blank80,
       1,
       {{directory_with_space, " "}, {"\\", " "}, {custsel, " "}},
       field("C:\\COPY\\CUSTSEL", 80),
       16},
      {"delimiter absent: the whole piece", "..........", 1, {{"ABC", "  "}}, "ABC.......", 4},
      {"delimiter at start: nothing", "..........", 1, {{"  ABC", "  "}, {"X"}}, "X.........", 2},
      {"starts at the pointer, keeps what lies before and after",
       "abcdefghij",
       4,
       {{"XY"}},
       "abcXYfghij",
       6},
      {"overflow writes what fits; later pieces write nothing",
       "..........",
       8,
       {{"ABCDE"}, {"Z"}},
       ".......ABC",
       11},
      {"a piece that exactly fills, then another",
       "..........",
       9,
       {{"AB"}, {"Z"}},
       "........AB",
       11},
      {"pointer 0 writes nothing", "..........", 0, {{"ABC"}}, "..........", 0},
      {"negative pointer writes nothing", "..........", -3, {{"ABC"}}, "..........", -3},
      {"pointer past the width writes nothing", "..........", 11, {{"ABC"}}, "..........", 11},
      {"pointer at the last position", "..........", 10, {{"ABC"}}, ".........A", 11},
      {"eleven spaces and a long line into 65 columns",
       std::string(65, '.'),
       1,
       {{eleven_spaces}, {key_line}},
       std::string(11, ' ') + std::string(54, 'K'),
       66},
  };
  for (const ConcatenateCase& c : cases) {
    // The cases are const, while the call changes both target and pointer, so each row works on
    // copies.
    std::string target = c.target;
    std::int16_t pointer = c.pointer;
    // The operation takes its pieces as an initializer list: pass them one
    // call per shape the cases use.
    const std::span<char> span(target.data(), target.size());
    switch (c.pieces.size()) {
      case 1:
        concatenate(span, pointer, {c.pieces[0]});
        break;
      case 2:
        concatenate(span, pointer, {c.pieces[0], c.pieces[1]});
        break;
      case 3:
        concatenate(span, pointer, {c.pieces[0], c.pieces[1], c.pieces[2]});
        break;
      default:
        // FAIL() returns from the test, so the rows after it do not run. A row with no pieces, or
        // with more than three, needs its own case above.
        FAIL() << "no shape for " << c.pieces.size() << " pieces";
    }
    EXPECT_EQ(target, c.expected) << c.name;
    EXPECT_EQ(pointer, c.pointer_after) << c.name;
  }
}

TEST(Concatenate, WithoutPointerStartsAtOneAndNeverClearsTheRest) {
  std::string target = "0123456789";
  // "C D" is cut at its space, so three bytes are written in all and the digits from 3 on stay.
  concatenate(std::span<char>(target.data(), target.size()), {{"AB"}, {"C D", " "}});
  EXPECT_EQ(target, "ABC3456789");
}

// `before` is an offset from 0: it equals the field's width when the text does not occur.
struct CountCase {
  std::string field;
  std::string text;
  int before;
  int occurrences;
};

// In the first row, 39 letters precede the match. In the " 01 " row, the field has seven spaces
// before "01" and the match takes the last of them, which leaves 6. In " 01 01 01 ", the first
// match uses offsets 0 to 3 and the search resumes at 4, so the next match is the one at offset 6.
TEST(Count, BeforeFirstOccurrenceAndNonOverlappingOccurrences) {
  const std::string indexed_at_40 = field(std::string(39, 'x') + " INDEXED ", 1200);
  const CountCase cases[] = {
      {indexed_at_40, " INDEXED ", 39, 1},
      {std::string(1200, ' '), " INDEXED ", 1200, 0},
      {" INDEXED IS HERE", " INDEXED ", 0, 1},
      {field("       01  CUST-REC", 120), " 01 ", 6, 1},
      {" 01 01 01 ", " 01 ", 0, 2},  // the space between is used by one match only
      {"aaaa", "aa", 0, 2},
      {"aaa", "aa", 0, 1},
      {"abc", "abcd", 3, 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(count_before(c.field, c.text), c.before) << "'" << c.field << "' / " << c.text;
    EXPECT_EQ(count_occurrences(c.field, c.text), c.occurrences)
        << "'" << c.field << "' / " << c.text;
  }
}

// Both results start from the same field: one for replace_first(), one for replace_all().
struct ReplaceCase {
  const char* name;
  std::string field;
  std::string pattern;
  std::string replacement;
  std::string after_first;
  std::string after_all;
};

// "CUSTSEL" in 80 columns leaves 73 spaces: fourteen groups of five become ".COB " and three
// spaces remain. With 76 letters only four spaces are left, one short of the pattern. In
// "A.CBL.CBL  " the first ".CBL" is followed by a point, so only the second one matches.
TEST(Replace, FirstOccurrenceOrEveryOccurrence) {
  const ReplaceCase cases[] = {
      {"five spaces become an extension", field("CUSTSEL", 80), "     ", ".COB ",
       field("CUSTSEL.COB", 80),
       field("CUSTSEL.COB .COB .COB .COB .COB .COB .COB .COB .COB "
             ".COB .COB .COB .COB .COB",
             80)},
      {"no run of five spaces: unchanged", field(std::string(76, 'N'), 80), "     ", ".COB ",
       field(std::string(76, 'N'), 80), field(std::string(76, 'N'), 80)},
      {"backslashes", "C:\\COPY\\CUSTSEL", "\\", "/", "C:/COPY\\CUSTSEL", "C:/COPY/CUSTSEL"},
      {"extension followed by a space only", "A.CBL.CBL  ", ".CBL ", ".CPY ", "A.CBL.CPY  ",
       "A.CBL.CPY  "},
      {"pattern absent", "CUSTSEL", ".CPY ", ".cob ", "CUSTSEL", "CUSTSEL"},
      {"replaced text is not examined again", "aaaa", "aa", "ba", "baaa", "baba"},
      {"points and commas", "A.B,C.", ".", " ", "A B,C.", "A B,C "},
  };
  for (const ReplaceCase& c : cases) {
    std::string first = c.field;
    replace_first(std::span<char>(first.data(), first.size()), c.pattern, c.replacement);
    EXPECT_EQ(first, c.after_first) << c.name;
    // A second copy, since replace_first() has already changed the other one.
    std::string all = c.field;
    replace_all(std::span<char>(all.data(), all.size()), c.pattern, c.replacement);
    EXPECT_EQ(all, c.after_all) << c.name;
  }
}

// The characters @ [ ` { stand just outside the ranges A to Z and a to z, so a range off by one
// would change or miss something here. The bytes above 0x7F must come through as they are.
TEST(UpperCase, ChangesLettersAToZOnly) {
  std::string text = "load dump Append z@[`{ 09\t\xE9\xE0\xC3\xA9\xFF\0"s;
  upper_case(std::span<char>(text.data(), text.size()));
  EXPECT_EQ(text, "LOAD DUMP APPEND Z@[`{ 09\t\xE9\xE0\xC3\xA9\xFF\0"s);
}

TEST(NumericTest, AllFiveCharactersDigits) {
  // The NUL in the last row is a literal of its own: written together with the zeros, it would
  // take two of them into its octal escape.
  const std::pair<std::string, bool> cases[] = {
      {"00100", true},
      {"99999", true},
      {" 0100", false},
      {"0010A", false},
      {"0001 ", false},
      {"+0010", false},
      {"00.10", false},
      {"     ", false},
      {"ABCDE", false},
      {"\0"
       "0000"s,
       false},
  };
  for (const auto& [text, numeric] : cases) EXPECT_EQ(is_numeric(text), numeric) << text;
}

// Only spaces are cut: the tab in the last line ends the trimming, although it is white space too.
TEST(WithoutTrailingSpaces, KeepsInnerAndLeadingSpaces) {
  EXPECT_EQ(without_trailing_spaces("  MY LIB   "), "  MY LIB");
  EXPECT_EQ(without_trailing_spaces("     "), "");
  EXPECT_EQ(without_trailing_spaces(""), "");
  EXPECT_EQ(without_trailing_spaces("A\t "), "A\t");
}

// The sign comes on top of the four digits, and zero counts as positive.
TEST(SignedCounter, SignThenFourDigits) {
  const std::pair<int, std::string> cases[] = {
      {10, "+0010"}, {0, "+0000"}, {1200, "+1200"}, {9999, "+9999"}, {-7, "-0007"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(signed_counter(value), shown) << value;
}

TEST(TextField, HoldsItsWidthPaddedOrCut) {
  EXPECT_EQ(Text<8>("LOAD").view(), "LOAD    ");
  EXPECT_EQ(Text<8>("LOADSLOADS").view(), "LOADSLOA");
  EXPECT_EQ(Text<8>().view(), "        ");
  // Being const, this field uses the read-only forms of view() and at(). Positions count from 1,
  // so view(3, 4) covers characters 3 to 6 and at(10) is the last one.
  const Text<10> digits("0123456789");
  EXPECT_EQ(digits.view(3, 4), "2345");
  EXPECT_EQ(digits.at(10), '9');
}

}  // namespace
}  // namespace kestril
