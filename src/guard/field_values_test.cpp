/*
 * Tests the conversions between display form and text in both directions. A table of values runs
 * through number_display and, where accepted, back through number_text, so one row pins the stored
 * bytes and the written text together. Separate tests cover a display form wider than its picture,
 * bytes that are no number, and the padding of text. Items are mostly built by read_picture, so
 * these tests also depend on how it fills in the positions and scaling.
 */
#include "guard/field_values.hpp"

#include <gtest/gtest.h>

#include <string>

#include "analysis/record_fields.hpp"

namespace kestril {
namespace {

FieldItem number_item(const char* picture) {
  FieldItem item;
  std::string problem;
  // A picture that cannot be read is reported here, but the test still goes on with the item.
  EXPECT_TRUE(read_picture(picture, item, problem)) << problem;
  return item;
}

// A value as a LOAD reads it, into the display form, and back as a DUMP
// writes it.
struct Value {
  const char* picture;
  const char* given;
  const char* display;  // empty: refused, with `problem`
  // Often differs from `given`: 1.25e2 comes back as 125.00, with the picture's decimals and no
  // exponent.
  const char* written;
  const char* problem;
};

const Value values[] = {
    {"S9(7)V99", "12.5", "+000001250", "12.50", ""},
    {"S9(7)V99", "-0.07", "-000000007", "-0.07", ""},
    {"S9(7)V99", "0", "+000000000", "0.00", ""},
    {"S9(7)V99", "-0", "+000000000", "0.00", ""},
    {"S9(7)V99", " +007.10 ", "+000000710", "7.10", ""},
    {"S9(7)V99", "1.25e2", "+000012500", "125.00", ""},
    {"S9(7)V99", "125E-2", "+000000125", "1.25", ""},
    {"S9(7)V99", "9999999.99", "+999999999", "9999999.99", ""},
    {"9(3)", "42", "+042", "42", ""},
    {"9(3)PPP", "123000", "+123000", "123000", ""},
    {"VPP99", ".0012", "+0012", "0.0012", ""},
    {"S9(7)V99", "12345678", "", "", "more digits than the picture S9(7)V99 holds"},
    {"S9(7)V99", "1.234", "", "", "more decimals than the picture S9(7)V99 holds"},
    {"S9(7)V99", "1e300", "", "", "more digits than the picture S9(7)V99 holds"},
    {"9(3)", "-1", "", "", "a sign on a field whose picture 9(3) has none"},
    {"9(3)PPP", "123400", "", "", "digits where the picture 9(3)PPP has P positions"},
    {"VPP99", "0.1", "", "", "digits where the picture VPP99 has P positions"},
    {"9(3)", "", "", "", "no number"},
    {"9(3)", "1,5", "", "", "no number"},
    {"9(3)", "0x10", "", "", "no number"},
    {"9(3)", "1e", "", "", "no number"},
    {"9(3)", "--1", "", "", "no number"},
    {"9(3)", ".", "", "", "no number"},
};

TEST(FieldValues, NumbersAreCheckedAndWrittenExactly) {
  for (const Value& value : values) {
    SCOPED_TRACE(std::string(value.picture) + " '" + value.given + "'");
    const FieldItem item = number_item(value.picture);
    std::string display;
    std::string problem;
    const bool taken = number_display(item, value.given, display, problem);
    if (*value.display == '\0') {
      EXPECT_FALSE(taken);
      // Searched for as a part of the message, so a row may give only its beginning, as the P
      // position rows do.
      EXPECT_NE(problem.find(value.problem), std::string::npos) << problem;
      continue;
    }
    // Ends the whole test at the first value wrongly refused, since there is no display form to
    // compare; the rows after it are not run.
    ASSERT_TRUE(taken) << problem;
    EXPECT_EQ(display, value.display);
    std::string written;
    ASSERT_TRUE(number_text(item, display, written));
    EXPECT_EQ(written, value.written);
  }
}

TEST(FieldValues, ABinaryItemsDisplayFormHoldsMoreThanItsPicture) {
  // PIC 9(4) COMP: two bytes, up to 65535.
  FieldItem item = number_item("9(4)");
  // Widens the display form alone; integer_positions stays at 4, and that is what number_display
  // checks against.
  item.display_integer = 5;
  std::string written;
  // A DUMP writes what the bytes hold; a LOAD takes only what the picture holds.
  ASSERT_TRUE(number_text(item, "+65535", written));
  EXPECT_EQ(written, "65535");
  std::string display;
  std::string problem;
  EXPECT_FALSE(number_display(item, "65535", display, problem));
  ASSERT_TRUE(number_display(item, "9999", display, problem));
  // Four digits fill a display form of five, hence the leading zero.
  EXPECT_EQ(display, "+09999");
}

TEST(FieldValues, BytesThatAreNoNumberAreNotWritten) {
  const FieldItem item = number_item("S9(3)");
  std::string written;
  // Each line fails for its own reason: a sign that is neither + nor -, a space among the digits,
  // and one digit too few.
  EXPECT_FALSE(number_text(item, "?123", written));
  EXPECT_FALSE(number_text(item, "+1 3", written));
  EXPECT_FALSE(number_text(item, "+12", written));
}

TEST(FieldValues, TextIsPaddedNeverCut) {
  FieldItem item;
  std::string problem;
  ASSERT_TRUE(read_picture("X(4)", item, problem));
  std::string display;
  ASSERT_TRUE(text_display(item, "ab", display, problem));
  EXPECT_EQ(display, "ab  ");
  // Only trailing spaces go; the leading and inner ones belong to the value.
  EXPECT_EQ(text_value(" a b  "), " a b");
  EXPECT_FALSE(text_display(item, "abcde", display, problem));
  EXPECT_EQ(problem, "longer than the field's 4 bytes");
}

}  // namespace
}  // namespace kestril
