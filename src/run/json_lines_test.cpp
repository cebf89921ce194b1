/*
 * Checks the JSON writer and parser against each other and against fixed texts. The first test
 * sends bytes out and back, the second reads one value of mixed kinds, and the third goes through
 * broken lines and the message each must give.
 */
#include "run/json_lines.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestril {
namespace {

TEST(JsonLines, BytesAreWrittenAsTheCharactersOfTheirNumbers) {
  std::string out;
  append_json_string(out, std::string("a\"\\\n\t\x01\x7f\xe9\xff", 9));
  EXPECT_EQ(out, "\"a\\\"\\\\\\n\\t\\u0001\x7f\xc3\xa9\xc3\xbf\"");
  // And read back to the same numbers.
  JsonValue value;
  std::string problem;
  ASSERT_TRUE(parse_json(out, value, problem)) << problem;
  EXPECT_EQ(value.text, std::string("a\"\\\n\t\x01\x7f\xe9\xff", 9));
  EXPECT_EQ(value.wide, 0u);
}

TEST(JsonLines, ValuesAreReadWhole) {
  JsonValue value;
  std::string problem;
  // The spaces at both ends are part of the test: parse() must skip them and not take the last one
  // for text after the value.
  ASSERT_TRUE(parse_json(R"( {"a":[1,-2.50e3,{}],"b":"\u00e9\ud83d\ude00","c":null,"d":true} )",
                         value, problem))
      << problem;
  // An ASSERT, as the indexing below would go out of bounds with fewer members.
  ASSERT_EQ(value.members.size(), 4u);
  EXPECT_EQ(value.members[3].key, "d");
  const JsonValue& array = value.members[0];
  ASSERT_EQ(array.elements.size(), 3u);
  EXPECT_EQ(array.elements[1].number, "-2.50e3");
  EXPECT_EQ(array.elements[2].kind, JsonValue::Kind::object);
  // A character past 0xFF has no byte: it is held as "?" and named.
  EXPECT_EQ(value.members[1].text, "\xe9?");
  // The pair d83d de00 is joined into one character, so the text holds a single "?" for both
  // escapes.
  EXPECT_EQ(value.members[1].wide, 0x1F600u);
  EXPECT_EQ(value.members[2].kind, JsonValue::Kind::null);
}

TEST(JsonLines, WhatIsNoJsonIsRefusedWithWhereItIs) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // Well past the parser's limit of 200, and never closed: the depth must be refused before the
  // end of the text is reached.
  const std::string deep(300, '[');
  const Case cases[] = {
      {R"({"a":1,})", "an object member without its key at column 8"},
      {R"({"a" 1})", "a key without \":\" after it at column 6"},
      {R"([1 2])", "an array without \",\" or \"]\" after a value at column 4"},
      {R"("open)", "a string without its closing quote at column 6"},
      {"\"\xff\"", "a byte that is no UTF-8 at column 2"},
      {R"("\ud800")", "a lone surrogate in a \\u escape"},
      {R"(1x)", "text after the JSON value at column 2"},
      {R"(-)", "a number without digits at column 2"},
      {R"({} {})", "text after the JSON value at column 4"},
      {deep.c_str(), "values nested too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    JsonValue value;
    std::string problem;
    EXPECT_FALSE(parse_json(c.line, value, problem));
    // A search rather than a comparison, so that a case may leave out the column.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace kestril
