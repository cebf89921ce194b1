/*
 * Runs COPY statements inside a copylib through the expansion and compares the resulting words, or
 * the refusal printed, with exact expected text. Building an Expansion does all the work: it fills
 * an in-memory platform, expands the copylib TOP at once and keeps either the words or the exit
 * status of the stop. Two case tables feed the parameterized suites, one for statements that are
 * read through and one for those that end the run. Single tests add the place that copied words
 * report and the list of places tried.
 */
#include "copylib/nested_copy.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// The words of the copylib TOP, its COPY statements read through.
struct Expansion : testing::PreparedRun {
  // Stays empty when the expansion stops, since the exception leaves before the assignment.
  std::vector<SourceWord> words;
  // The value -1 means that no stop was thrown; a refusal puts its exit status here.
  int stop_status = -1;

  // Catching RunStop turns a refusal into a result the tests can compare. TOP is stored before the
  // expansion looks for it, and any other exception still fails the test.
  Expansion(const std::string& top, const std::map<std::string, std::string>& copied)
      : PreparedRun(testing::Job{.options = {"--lenient"}, .files = copied}) {
    platform.files["TOP"] = top;
    try {
      words = expanded_words_of(copylib_access(run), Field80("TOP"));
    } catch (const RunStop& stop) {
      stop_status = stop.exit_status;
    }
  }
  // The words' texts, those copied in brackets.
  std::string texts() const {
    // A copied 05 followed by a Z of TOP itself gives "[05] Z", so one string checks the order,
    // the text and the origin of the words.
    std::string result;
    for (const SourceWord& word : words) {
      if (!result.empty()) result += ' ';
      result += word.nested ? "[" + word.text + "]" : word.text;
    }
    return result;
  }
};

// Each line serves a replacement rule: :P: at the start and at the end of a word, OLD-NAME alone
// and as the tail of a longer word, and PRE- as the start of one.
const std::string sub =
    "           05  :P:-ID       PIC X(6).\n"
    "           05  X-:P:        PIC X(4) VALUE \"A\".\n"
    "           05  OLD-NAME     PIC X(9).\n"
    "           05  CUST-OLD-NAME PIC X.\n"
    "           05  PRE-CODE     PIC X.\n";

// `name` becomes part of the test's name, so it may hold only letters and digits.
struct ExpansionCase {
  const char* name;
  std::string top;
  std::string texts;
};

// In LeadingAndTrailing, -NAME is replaced at the end of both OLD-NAME and CUST-OLD-NAME, while
// the whole-word form in the case before changes only the first. The empty ==== removes X(4) VALUE
// "A", which leaves PIC directly before the period.
const ExpansionCase expansion_cases[] = {
    {"PlainCopy", "       01 R.\n           COPY SUB.\n           05 Z PIC X.\n",
     "01 R . [05] [:P:-ID] [PIC] [X(6)] [.] [05] [X-:P:] [PIC] [X(4)] [VALUE] [\"A\"] [.] [05] "
     "[OLD-NAME] [PIC] [X(9)] [.] [05] [CUST-OLD-NAME] [PIC] [X] [.] [05] [PRE-CODE] [PIC] [X] "
     "[.] 05 Z PIC X ."},
    // Pseudo-text replaces whole text words: :P: inside X-:P: too, since
    // ":" stands alone, but OLD-NAME not inside CUST-OLD-NAME.
    {"PseudoTextAndWords",
     "           COPY SUB REPLACING ==:P:== BY ==CUST== OLD-NAME BY NEW-NAME\n"
     "               == PIC X(9) == BY == PIC X(12) == \"A\" BY \"B\".\n",
     "[05] [CUST-ID] [PIC] [X(6)] [.] [05] [X-CUST] [PIC] [X(4)] [VALUE] [\"B\"] [.] [05] "
     "[NEW-NAME] [PIC] [X(12)] [.] [05] [CUST-OLD-NAME] [PIC] [X] [.] [05] [PRE-CODE] [PIC] "
     "[X] [.]"},
    {"LeadingAndTrailing",
     "           COPY SUB REPLACING LEADING ==PRE== BY ==POST==\n"
     "               TRAILING ==-NAME== BY ==-NM== ==X(4) VALUE \"A\"== BY ====.\n",
     "[05] [:P:-ID] [PIC] [X(6)] [.] [05] [X-:P:] [PIC] [.] [05] [OLD-NM] [PIC] [X(9)] [.] [05] "
     "[CUST-OLD-NM] [PIC] [X] [.] [05] [POST-CODE] [PIC] [X] [.]"},
    // OF names the library's directory; a literal names the file; a word is
    // looked for as written; a copied copylib's own COPY is read through.
    {"LibraryLiteralAndNesting",
     "       copy inner of lib.\n       COPY \"two.cpy\" SUPPRESS PRINTING.\n",
     "[05] [A] [PIC] [X] [.] [05] [B] [PIC] [X] [.] [05] [C] [PIC] [X] [.]"},
};

class Expands : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(Expands, AsTheCompilerReadsThrough) {
  // Every case gets all four copylibs. COPY SUB names no extension although the file has one,
  // while THREE is stored exactly as its statement writes it.
  const Expansion expansion(GetParam().top, {{"SUB.cpy", sub},
                                             {"lib/inner.cpy", "           05 A PIC X.\n"},
                                             {"two.cpy", "       05 B PIC X. COPY THREE.\n"},
                                             {"THREE", "       05 C PIC X.\n"}});
  // Checked first, because after a stop there are no words to compare and the console output tells
  // why.
  ASSERT_EQ(expansion.stop_status, -1) << expansion.platform.output;
  EXPECT_EQ(expansion.texts(), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(NestedCopy, Expands, ::testing::ValuesIn(expansion_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Copied words stand where the COPY statement stands, in messages too.
TEST(NestedCopy, CopiedWordsCarryTheCopyStatementsPlace) {
  const Expansion expansion("      * keys\n           COPY SUB.\n", {{"SUB.cpy", sub}});
  ASSERT_FALSE(expansion.words.empty());
  EXPECT_EQ(expansion.words.back().line, 2);
  EXPECT_EQ(expansion.words.back().column, 12);
}

struct RefusalCase {
  const char* name;
  std::string top;
  std::map<std::string, std::string> copied;
  std::string message;
};

// SUB is mostly present but empty, so that the refusal comes from the statement's syntax and not
// from a missing file. CopiesItself needs no copied file, as TOP is already there. The last case
// expects SUB in the message, not TOP: an error is reported where it stands.
const RefusalCase refusal_cases[] = {
    {"NotFound",
     "       05 A PIC X.\n       COPY MISSING.\n",
     {},
     "Error: copylib TOP line 2: COPY MISSING: the copylib is not found (the places tried are "
     "shown above)"},
    {"CopiesItself",
     "       COPY TOP.\n",
     {},
     "Error: copylib TOP line 1: COPY statement: COPY TOP: COPY statements nested more than 20 "
     "deep; does a copylib copy itself?"},
    {"NoPeriod",
     "       COPY SUB\n",
     {{"SUB", ""}},
     "Error: copylib TOP line 1: COPY statement without its period"},
    {"NoBy",
     "       COPY SUB REPLACING ==A== ==B==.\n",
     {{"SUB", ""}},
     "Error: copylib TOP line 1: COPY statement: BY expected in REPLACING"},
    {"OpenPseudoText",
     "       COPY SUB REPLACING ==A BY B.\n",
     {{"SUB", ""}},
     "Error: copylib TOP line 1: COPY statement: pseudo-text without its closing =="},
    {"ErrorInsideTheCopiedCopylib",
     "       COPY SUB.\n",
     {{"SUB", "           05 A VALUE 'X.\n"}},
     "Error: copylib SUB line 1: literal without its closing quote"},
};

class Refuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refuses, NamingTheCopyStatement) {
  const Expansion expansion(GetParam().top, GetParam().copied);
  EXPECT_EQ(expansion.stop_status, 8);
  // The comparison is exact: the message stands between two lines of one space, and nothing else
  // may reach this output.
  EXPECT_EQ(expansion.platform.output, " \n" + GetParam().message + "\n \n");
  // A stop must not leave a copylib open, even when it comes from inside a copied one.
  EXPECT_EQ(expansion.run.copylib.copylib_file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(NestedCopy, Refuses, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A COPY statement whose copylib is missing lists the places tried.
TEST(NestedCopy, NotFoundListsThePlacesTried) {
  const Expansion expansion("       COPY MISSING.\n", {});
  // Only the start of the list is compared, so the trials after MISSING.COB are left open here.
  EXPECT_NE(expansion.platform.error_output.find("copylib 'MISSING' tried as given: MISSING, "
                                                 "MISSING.COB"),
            std::string::npos)
      << expansion.platform.error_output;
}

}  // namespace
}  // namespace kestril
