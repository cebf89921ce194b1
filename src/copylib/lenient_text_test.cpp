#include "copylib/lenient_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copylib/reader.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// The program text lines (number, column, text) and words of a copylib.
struct Reading {
  FakePlatform platform;
  Run run{platform};
  std::vector<SourceLine> lines;
  std::vector<SourceWord> words;
  int stop_status = -1;

  explicit Reading(const std::string& content) {
    platform.files["C.cpy"] = content;
    move("C.cpy", run.copylib.copylib_path.span());
    open_copylib(run.copylib, run.platform);
    try {
      SourceText source(run.copylib, run.platform);
      SourceLine line;
      while (source.next(line)) {
        if (line.comment) continue;
        lines.push_back(line);
        split_words(run.copylib, run.platform, line, words);
      }
    } catch (const RunStop& stop) {
      stop_status = stop.exit_status;
    }
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (const SourceLine& line : lines) result.push_back(line.text);
    return result;
  }
  std::vector<std::string> word_texts() const {
    std::vector<std::string> result;
    for (const SourceWord& word : words) result.push_back(word.text);
    return result;
  }
};

struct TextCase {
  const char* name;
  std::string content;
  std::vector<std::string> texts;  // program text of the lines that hold any
};

const TextCase text_cases[] = {
    // The sequence area and the identification area are ignored.
    {"SequenceAndIdAreasIgnored",
     "000100     05  A PIC X.                                                  IDENT001\n",
     {"    05  A PIC X."}},
    // By their indicator: comment, slash and debugging lines.
    {"CommentSlashAndDebuggingLines",
     "      * comment\n      / page\n      D    DISPLAY X\n           05 A PIC X.\n",
     {"    05 A PIC X."}},
    // A floating comment only outside literals.
    {"FloatingCommentOutsideLiterals",
     "           05 A PIC X(4) VALUE '*>X'. *> note\n",
     {"    05 A PIC X(4) VALUE '*>X'."}},
    // Tabs go to the next of the columns one more than a multiple of eight,
    // 1, 9, 17, ...: "ab" and a tab put the text in column 9.
    {"TabStopsEveryEightColumns", "ab\t05 A PIC X.\n", {" 05 A PIC X."}},
    // A continued literal keeps its spaces up to column 72.
    {"ContinuedLiteralKeepsSpacesTo72",
     "           05 A PIC X(70) VALUE 'AB\n      -    'CD'.\n",
     {"    05 A PIC X(70) VALUE 'AB" + std::string(72 - 35, ' ') + "CD'."}},
    // Over two continuations each line's text goes on to its column 72:
    // the second's two spaces before column 72 are part of the literal.
    {"LiteralContinuedTwiceKeepsEachLine",
     "           05 A VALUE \"" + std::string(72 - 23, 'A') + "\n      -    \"" +
         std::string(70 - 12, 'B') + "\n      -    \"CC\".\n",
     {"    05 A VALUE \"" + std::string(72 - 23, 'A') + std::string(70 - 12, 'B') + "  CC\"."}},
    // A continued word joins at the first character of its continuation.
    {"ContinuedWordJoinsAtFirstChar", "           05 A PI\n      -    C X.\n", {"    05 A PIC X."}},
    {"FreeFormatAndBack",
     "       >>SOURCE FORMAT IS FREE\n05 A PIC X. *> free\n>>SOURCE FIXED\n           05 B PIC "
     "X.\n",
     {"05 A PIC X.", "    05 B PIC X."}},
    // The compiler cuts a line off after column 512, tabs expanded: 63 tabs
    // take columns 1-504.
    {"FreeFormatLineCutAfterColumn512",
     "       >>SOURCE FORMAT FREE\n" + std::string(63, '\t') + "05 A PIC X.\n",
     {std::string(504, ' ') + "05 A PIC"}},
    {"BlankLinesAreLinesWithoutText", "\n           05 A PIC X.\n", {"", "    05 A PIC X."}},
};

class Case : public ::testing::TestWithParam<TextCase> {};

// Each case gives the program text.
TEST_P(Case, ProgramText) {
  const Reading reading(GetParam().content);
  ASSERT_EQ(reading.stop_status, -1) << reading.platform.output;
  EXPECT_EQ(reading.texts(), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(SourceText, Case, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceText, LineNumbersCountEveryCopylibLine) {
  const Reading reading("      * one\n\n           05 A\n      -    B PIC X.\n           05 C.\n");
  ASSERT_EQ(reading.lines.size(), 3u);
  EXPECT_EQ(reading.lines[1].number, 3);
  EXPECT_EQ(reading.lines[1].text, "    05 AB PIC X.");
  EXPECT_EQ(reading.lines[2].number, 5);
}

// Commas, semicolons and periods separate words outside literals.
TEST(SourceWords, SeparatorsOutsideLiterals) {
  const Reading reading(
      "       record key is cust-id, alternate key; x'4142' \"A. B\"\n"
      "           pic 9,999.99.\n");
  EXPECT_EQ(reading.word_texts(),
            (std::vector<std::string>{"RECORD", "KEY", "IS", "CUST-ID", "ALTERNATE", "KEY",
                                      "x'4142'", "\"A. B\"", "PIC", "9,999.99", "."}));
  EXPECT_TRUE(reading.words[6].literal);
  EXPECT_EQ(reading.words[3].column, 22);
  EXPECT_EQ(reading.words[3].spelled, "cust-id");
}

// A comma or semicolon needs no space after it to separate words, as the
// compiler reads them; a period does, and in a PICTURE string neither of
// the three ends the string unless a space follows.
TEST(SourceWords, SeparatorsWithoutSpaces) {
  const Reading reading(
      "       ORGANIZATION INDEXED,ACCESS DYNAMIC;SOURCE IS A,B 'X','Y' 1,5\n"
      "       PICTURE IS ZZ,ZZ9.99, PIC $$;$$9. VALUE 9.5.\n");
  EXPECT_EQ(reading.word_texts(),
            (std::vector<std::string>{
                "ORGANIZATION", "INDEXED", "ACCESS", "DYNAMIC", "SOURCE",  "IS", "A",         "B",
                "'X'",          "'Y'",     "1",      "5",       "PICTURE", "IS", "ZZ,ZZ9.99", "PIC",
                "$$;$$9",       ".",       "VALUE",  "9.5",     "."}));
}

struct RefusalCase {
  const char* name;
  std::string content;
  std::string message;
};

const RefusalCase refusal_cases[] = {
    {"InvalidIndicator", "           05 A.\n      x    05 B.\n",
     "Error: copylib C.cpy line 2: column 7 holds 'x', which is not an indicator (\"*\", \"/\", "
     "\"D\" or \"-\")"},
    {"OpenLiteral", "           05 A VALUE 'AB.\n",
     "Error: copylib C.cpy line 1: literal without its closing quote"},
    {"UnknownDirective", "       >>IF X DEFINED\n",
     "Error: copylib C.cpy line 1: compiler directive not taken: >>IF X DEFINED"},
    {"ContinuationOfNothing", "      -    'A'.\n",
     "Error: copylib C.cpy line 1: continuation line with no line before it to continue"},
    // Outside a literal the compiler takes printable characters only.
    {"MultiByteCharacterInAName", "           05  GR\xc3\x96SSE PIC X.\n",
     "Error: copylib C.cpy line 1: the byte 0xC3 outside a literal"},
    {"ControlByteInAWord",
     "           05  A\x01"
     "B PIC X.\n",
     "Error: copylib C.cpy line 1: the byte 0x01 outside a literal"},
};

// Inside a literal (and a comment) any byte is the shop's own.
TEST(SourceText, AnyByteInsideALiteral) {
  const Reading reading("           05  A PIC X(6) VALUE 'GR\xc3\x96SSE'. *> \xc3\x96\n");
  EXPECT_EQ(reading.stop_status, -1);
  ASSERT_EQ(reading.words.size(), 7u);
  EXPECT_EQ(reading.words[5].text, "'GR\xc3\x96SSE'");
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal names the copylib and the line.
TEST_P(Refusal, CopylibAndLine) {
  const Reading reading(GetParam().content);
  EXPECT_EQ(reading.stop_status, 8);
  EXPECT_EQ(reading.platform.output, " \n" + GetParam().message + "\n \n");
  EXPECT_EQ(reading.run.copylib.copylib_file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(SourceText, Refusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
