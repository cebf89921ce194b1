#include "analysis/select.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/fake_platform.hpp"
#include "support/generation.hpp"
#include "support/job.hpp"
#include "support/line_table.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;
using testing::framed;

using testing::at_column;
using testing::copylib_of;
using testing::table_of;

void expect_same_table(const LineTable& actual, const LineTable& expected) {
  testing::expect_same_table(actual, expected, "KEY-LINE");
}

// A customer file with a primary key and an alternate key with duplicates:
// seven lines, no sequence numbers.
const std::vector<std::string> customer_select = testing::split_lines(testing::customer_select);

// A run ready for the SELECT analysis of a copylib of `lines` named CUSTSEL.
struct SelectAnalysis : testing::PreparedRun {
  explicit SelectAnalysis(const std::vector<std::string>& lines)
      : PreparedRun(testing::Job{.files = {{"CUSTSEL", copylib_of(lines)}}}) {}
};

TEST(AnalyzeSelect, CustomerFileWithTwoKeysGivesItsKeyTableExactly) {
  SelectAnalysis analysis(customer_select);
  analyze_select(copylib_access(analysis.run), analysis.run.tables);
  LineTable expected;
  move("RECORD KEY IS CUST-ID OF ISAM-FILE", table_line(expected, 1));
  move("ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE", table_line(expected, 2));
  move("WITH DUPLICATES.", table_line(expected, 3));
  // All 1200 characters: lines 4 to 10 and every column after the text are spaces.
  EXPECT_EQ(analysis.run.tables.key_table.view(), expected.view());
  EXPECT_EQ(analysis.platform.opened_for_input, std::vector<std::string>{"CUSTSEL"});
  EXPECT_EQ(analysis.run.copylib.copylib_file, nullptr);  // closed again
  EXPECT_EQ(analysis.platform.output, "");
}

struct ScanCase {
  const char* name;
  std::vector<std::string> select_lines;
  std::vector<std::string> key_lines;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

const std::string indexed_line = at_column(12, "ORGANIZATION IS INDEXED");
const std::string long_name(81, 'K');

const ScanCase scan_cases[] = {
    {"RecordFoundInsideAFileName",
     {at_column(12, "SELECT CUST-RECORD ASSIGN TO CUSTFILE"), indexed_line,
      at_column(12, "RECORD KEY IS CUST-ID")},
     {"RECORD ASSIGN TO CUSTFILE OF ISAM-FILE", "RECORD KEY IS CUST-ID OF ISAM-FILE."}},
    // DUPLICATES on the key's line stand before the qualifier.
    {"DuplicatesBeforeTheQualifier",
     {indexed_line, at_column(12, "ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES")},
     {"ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES OF ISAM-FILE."}},
    // A clause of 107 characters fills its line; the period goes to the next.
    {"ClauseOf107PutsPeriodOnNextLine",
     {indexed_line, at_column(8, "RECORD KEY IS " + std::string(93, 'K'))},
     {"RECORD KEY IS " + std::string(93, 'K') + " OF ISAM-FILE", "."}},
    // A longer clause has its qualifier cut at column 120.
    {"ClauseOver107CutsQualifierAt120",
     {indexed_line, at_column(8, "RECORD KEY IS " + std::string(96, 'K'))},
     {"RECORD KEY IS " + std::string(96, 'K') + " OF ISAM-F", "."}},
    // Lines follow each other without separator: a clause runs on into the
    // next line, but the window holds only 120 characters.
    {"ClauseRunsIntoNextLineUpTo120",
     {indexed_line, at_column(8, "SUPPRESS WHEN " + std::string(99, 'S')), "KEEP NOTE"},
     {"SUPPRESS WHEN " + std::string(99, 'S') + "KEEP NO", "."}},
    // Every DUPLICATES word is a clause of its own, without qualifier.
    {"EachDuplicatesIsABareClause",
     {indexed_line, at_column(12, "RECORD KEY IS A"), at_column(12, "ALTERNATE RECORD B"),
      at_column(14, "DUPLICATES"), at_column(12, "ALTERNATE RECORD KEY C"),
      at_column(14, "SUPPRESS WHEN C = SPACES")},
     {"RECORD KEY IS A OF ISAM-FILE", "ALTERNATE RECORD B OF ISAM-FILE", "DUPLICATES",
      "ALTERNATE RECORD KEY C OF ISAM-FILE", "SUPPRESS WHEN C = SPACES."}},
    // ALTERNATE KEY without RECORD is a key clause like the other four: its
    // own line, the qualifier, the scan moving on past it.
    {"AlternateKeyWithoutRecord",
     {indexed_line, at_column(12, "RECORD KEY IS ORD-ID"),
      at_column(12, "ALTERNATE KEY IS ORD-CUST"), at_column(14, "WITH DUPLICATES")},
     {"RECORD KEY IS ORD-ID OF ISAM-FILE", "ALTERNATE KEY IS ORD-CUST OF ISAM-FILE",
      "WITH DUPLICATES."}},
    // ALTERNATE KEY, then ALTERNATE RECORD KEY twenty-seven on: both are taken.
    {"AlternateKeyThenAlternateRecord",
     {indexed_line, at_column(12, "ALTERNATE KEY IS A"),
      at_column(12, "ALTERNATE RECORD KEY IS B")},
     {"ALTERNATE KEY IS A OF ISAM-FILE", "ALTERNATE RECORD KEY IS B OF ISAM-FILE."}},
    // Lower case, commas and periods are normalised before the scan.
    {"LowerCaseCommasPeriodsNormalised",
     {at_column(12, "organization is indexed,"), at_column(12, "record key is cust.id.")},
     {"RECORD KEY IS CUST ID OF ISAM-FILE."}},
    {"NoClauseLeavesAPeriodInColumn2", {indexed_line, at_column(12, "ACCESS IS DYNAMIC")}, {" ."}},
    // A word reaching past the end of the table does not match.
    {"WordPastTheTableDoesNotMatch",
     {indexed_line, "", "", "", "", "", "", "", "", at_column(111, "DUPLICATES")},
     {" ."}},
    {"ExactlyTenLinesAreAnalysed",
     {indexed_line, "*>", "*>", "*>", "*>", "*>", "*>", "*>", "*>",
      at_column(12, "RECORD KEY IS CUST-ID")},
     {"RECORD KEY IS CUST-ID OF ISAM-FILE."}},
    {"TenClausesFillTheTable",
     {indexed_line, at_column(8, "DUPLICATES  DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES")},
     {"DUPLICATES", "DUPLICATES", "DUPLICATES", "DUPLICATES", "DUPLICATES", "DUPLICATES",
      "DUPLICATES", "DUPLICATES", "DUPLICATES", "DUPLICATES."}},
};

class ClauseScan : public ::testing::TestWithParam<ScanCase> {};

// The scan gives the key lines.
TEST_P(ClauseScan, KeyLines) {
  SelectAnalysis analysis(GetParam().select_lines);
  analyze_select(copylib_access(analysis.run), analysis.run.tables);
  expect_same_table(analysis.run.tables.key_table, table_of(GetParam().key_lines));
}

INSTANTIATE_TEST_SUITE_P(Select, ClauseScan, ::testing::ValuesIn(scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The indexed-file test looks for " INDEXED " in the whole table, whose lines
// follow each other without separator: INDEXED preceded by column 120 of the
// previous line is found.
TEST(AnalyzeSelect, IndexedAfterColumn120OfLineBeforeIsFound) {
  SelectAnalysis analysis({at_column(12, "SELECT F ASSIGN TO X"), "INDEXED"});
  EXPECT_NO_THROW(analyze_select(copylib_access(analysis.run), analysis.run.tables));
  EXPECT_EQ(analysis.platform.output, "");
}

struct StopCase {
  const char* name;
  std::vector<std::string> select_lines;
  std::string message;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const char* const not_indexed = "Error: SELECT statement is not for indexed file!";

std::string in_comment(int line, const std::string& clause) {
  return "Error: copylib CUSTSEL line " + std::to_string(line) + ": " + clause +
         " stands in a comment or debugging line, which the compiler does not read, but the"
         " default reading would take it for a key clause of the generated file, which would"
         " then have other keys than your programs' file. Take the key words out of the"
         " comment, or run with --lenient";
}

std::string passed_over(int line, const std::string& clause) {
  return "Error: copylib CUSTSEL line " + std::to_string(line) + ": " + clause +
         " stands right after another key clause, where the default reading does not look (two"
         " spaces or a comma end a clause, and the 27 characters after it are passed over): it"
         " would be left out of the generated file, which would then have other keys than your"
         " programs' file. Put each key clause and each WITH DUPLICATES or SUPPRESS WHEN phrase"
         " on a line of its own, with single spaces and no comma, or run with --lenient";
}

const StopCase stop_cases[] = {
    {"ElevenLines",
     {indexed_line, "*>", "*>", "*>", "*>", "*>", "*>", "*>", "*>", "*>",
      at_column(12, "RECORD KEY IS CUST-ID")},
     "Error: More than +0010 lines in SELECT copylib statement!"},
    {"EmptyCopylib", {}, not_indexed},
    {"SequentialFile", {at_column(12, "ORGANIZATION IS SEQUENTIAL")}, not_indexed},
    {"IndexedAtPosition1", {"INDEXED", at_column(12, "RECORD KEY IS A")}, not_indexed},
    {"IndexedEndingAtPosition1200",
     {at_column(12, "RECORD KEY IS A"), "", "", "", "", "", "", "", "", at_column(114, "INDEXED")},
     not_indexed},
    {"ElevenClauses",
     {indexed_line, at_column(8, "DUPLICATES  DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES  DUPLICATES")},
     "Error: More than +0010 key clauses in SELECT copylib statement!"},
    // A clause or phrase where the scan passes over the characters after a
    // clause would be left out: DUPLICATES two spaces after the key; an
    // alternate key on the next line, reached by the skip of a clause that
    // ends in column 110 (where the scan would take its RECORD KEY alone),
    // or passed over whole from column 7 on.
    {"TwoSpacesBeforeDuplicates",
     {indexed_line, at_column(12, "RECORD KEY IS CUST-ID  WITH DUPLICATES")},
     passed_over(2, "WITH DUPLICATES")},
    {"SkipFromColumn110IntoAlternateKey",
     {indexed_line, at_column(16, "RECORD KEY IS " + long_name),
      at_column(8, "ALTERNATE RECORD KEY IS CUST-NAME")},
     passed_over(3, "ALTERNATE RECORD KEY IS CUST-NAME")},
    {"SkipFromColumn110PastColumn17",
     {indexed_line, at_column(16, "RECORD KEY IS " + long_name),
      at_column(7, "ALTERNATE RECORD KEY IS CUST-NAME")},
     passed_over(3, "ALTERNATE RECORD KEY IS CUST-NAME")},
    {"CommaBeforeAlternateKey",
     {indexed_line, at_column(12, "RECORD KEY IS CUST-ID, ALTERNATE KEY IS CUST-NAME")},
     passed_over(2, "ALTERNATE KEY IS CUST-NAME")},
    // A key clause in a comment would be taken for a key of the file: after
    // "*>", or on a line with "*" or "d" in column 7.
    {"KeyClauseInAComment",
     {indexed_line, at_column(7, "*> RECORD KEY IS OLD-ID")},
     in_comment(2, "RECORD KEY IS OLD-ID")},
    {"DuplicatesInAStarComment",
     {indexed_line, at_column(12, "ALTERNATE RECORD KEY IS CUST-NAME"),
      at_column(7, "*   WITH DUPLICATES")},
     in_comment(3, "WITH DUPLICATES")},
    {"KeyClauseOnADebuggingLine",
     {indexed_line, at_column(12, "RECORD KEY IS CUST-ID"),
      at_column(7, "d   ALTERNATE KEY IS CUST-CITY")},
     in_comment(3, "ALTERNATE KEY IS CUST-CITY")},
    // The DUPLICATES of WITH NO DUPLICATES would be taken alone.
    {"WithNoDuplicates",
     {indexed_line, at_column(12, "ALTERNATE RECORD KEY IS CUST-NAME"),
      at_column(16, "WITH NO DUPLICATES")},
     "Error: copylib CUSTSEL line 3: NO DUPLICATES: the default reading would take DUPLICATES"
     " alone and make a key with duplicates of a key that has none. Leave the phrase out (a key"
     " has no duplicates unless it says so), or run with --lenient"},
    // Nine clauses, then a tenth that fills KEY-LINE 10 up to column 120.
    {"NoRoomForThePeriod",
     {indexed_line, at_column(8, "DUPLICATES  DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"), at_column(8, "DUPLICATES"),
      at_column(8, "RECORD KEY IS " + std::string(99, 'K'))},
     "Error: no room for the period after the key clauses!"},
};

class Stop : public ::testing::TestWithParam<StopCase> {};

// The run ends with the framed message and status 8, and writes no source.
TEST_P(Stop, FramedMessage) {
  testing::GenerationRun generation("LOAD", "CUSTSEL", "NOFD", "CUSTREC", "");
  generation.platform.files["CUSTSEL"] = copylib_of(GetParam().select_lines);
  generation.platform.files["CUSTREC"] = "       01  CUST-REC.\n";
  EXPECT_EQ(generation.generate(), 8);
  EXPECT_EQ(generation.platform.output, framed({GetParam().message}));
  EXPECT_TRUE(generation.platform.written.empty());
  EXPECT_TRUE(generation.platform.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(Select, Stop, ::testing::ValuesIn(stop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
