/*
 * Runs the FD analysis on a fake platform and compares the whole FD table, the files opened and
 * the messages printed with what each copylib should give. FdAnalysis does the run in its
 * constructor and keeps the outcome, so a test only builds one and looks at its members. Separate
 * tests cover the NOFD words, names that are not found and the line limit, while the header_cases
 * table drives the blanking of the header through one parameterised test.
 */
#include "analysis/fd.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"
#include "support/line_table.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

using testing::at_column;
using testing::copylib_of;
using testing::table_of;

void expect_same_table(const LineTable& actual, const LineTable& expected) {
  testing::expect_same_table(actual, expected, "FD-LINE");
}

// Runs the FD analysis with `arg_fd_copylib` set to `name`; a copylib CUSTFD
// of `lines` is there to be found. The table starts out full of X, to show
// that the analysis clears it whatever follows.
struct FdAnalysis : testing::PreparedRun {
  // Stays -1 when the analysis returns normally, so a test can tell that from an error stop, which
  // gives 8.
  int stop_status = -1;

  FdAnalysis(std::string_view name, const std::vector<std::string>& lines)
      : PreparedRun(
            testing::Job{.fd = std::string(name), .files = {{"CUSTFD", copylib_of(lines)}}}) {
    fill(run.tables.fd_table.span(), 'X');
    // The stop is caught here so that a test can still look at the table, the output and the
    // copylib after the run has ended.
    try {
      analyze_fd(copylib_access(run), run.tables);
    } catch (const RunStop& stop) {
      stop_status = stop.exit_status;
    }
  }
};

TEST(AnalyzeFd, CustomerFdGivesItsFdTableExactly) {
  const FdAnalysis analysis(
      "CUSTFD", {at_column(8, "FD  CUSTOMER-FILE"), at_column(12, "LABEL RECORDS ARE STANDARD"),
                 at_column(12, "RECORD CONTAINS 80 CHARACTERS.")});
  ASSERT_EQ(analysis.stop_status, -1) << analysis.platform.output;
  LineTable expected;
  move(at_column(12, "LABEL RECORDS ARE STANDARD"), table_line(expected, 2));
  move(at_column(12, "RECORD CONTAINS 80 CHARACTERS"), table_line(expected, 3));
  EXPECT_EQ(analysis.run.tables.fd_table.view(), expected.view());
  EXPECT_EQ(analysis.platform.opened_for_input, std::vector<std::string>{"CUSTFD"});
  EXPECT_EQ(analysis.run.copylib.copylib_file, nullptr);  // closed again
}

// NOFD in upper or lower case reads nothing and leaves the table blank.
TEST(AnalyzeFd, NofdInAnyCaseLeavesTheTableBlank) {
  for (const char* name : {"NOFD", "nofd"}) {
    const FdAnalysis analysis(name, {at_column(8, "FD  CUSTOMER-FILE")});
    EXPECT_EQ(analysis.stop_status, -1) << name;
    // A blank table alone would not show that the copylib was skipped, so the opened files are
    // checked too.
    EXPECT_TRUE(analysis.platform.opened_for_input.empty()) << name;
    EXPECT_TRUE(is_blank(analysis.run.tables.fd_table.view())) << name;
  }
}

// Any other form of the word names a copylib, which is then not found.
TEST(AnalyzeFd, OtherFormsOfNofdAreSearchedAsCopylibNames) {
  // One name differs in case and the other by its leading space, so neither equals NOFD or nofd.
  for (const char* name : {"Nofd", " NOFD"}) {
    const FdAnalysis analysis(name, {});
    EXPECT_EQ(analysis.stop_status, 8) << name;
    ASSERT_FALSE(analysis.platform.opened_for_input.empty()) << name;
    EXPECT_EQ(analysis.platform.opened_for_input.front(), name);
    std::string shown(name);
    // The message shows the name at the full width of its 80-byte field, trailing spaces included.
    shown.resize(80, ' ');
    EXPECT_EQ(analysis.platform.output,
              " \nError: copylib file not found! " + shown + "\nFILE-STATUS-CODE=35\n \n");
  }
}

TEST(AnalyzeFd, ElevenLinesEndTheRunWithTheLineLimitMessage) {
  // Ten lines are the most that fit. None holds an FD header, so the table must equal the input.
  const std::vector<std::string> ten_lines(10, at_column(12, "LABEL RECORDS ARE STANDARD"));
  const FdAnalysis ten("CUSTFD", ten_lines);
  EXPECT_EQ(ten.stop_status, -1) << ten.platform.output;
  expect_same_table(ten.run.tables.fd_table, table_of(ten_lines));

  std::vector<std::string> eleven_lines = ten_lines;
  // The extra line is a header, which would be blanked later: the limit counts lines as they are
  // read, before that.
  eleven_lines.push_back(at_column(8, "FD  CUSTOMER-FILE"));
  const FdAnalysis eleven("CUSTFD", eleven_lines);
  EXPECT_EQ(eleven.stop_status, 8);
  EXPECT_EQ(eleven.platform.output,
            " \nError: More than +0010 lines in FD copylib statement!\n \n");
  EXPECT_EQ(eleven.run.copylib.copylib_file, nullptr);  // closed before the message
}

// One copylib and the table it should give; lines left off the end of table_lines are expected
// blank.
struct HeaderCase {
  const char* name;
  std::vector<std::string> fd_lines;
  std::vector<std::string> table_lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const HeaderCase header_cases[] = {
    {"EmptyCopylib", {}, {}},
    {"NoHeaderKeepsEveryLineNormalised",
     {at_column(12, "label records are standard,"),
      at_column(12, "VALUE OF FILE-ID IS \"cust.dat\".")},
     {at_column(12, "LABEL RECORDS ARE STANDARD"),
      at_column(12, "VALUE OF FILE-ID IS \"CUST DAT\"")}},
    {"LowerCaseHeaderWithPeriodAfterTheName",
     {at_column(8, "fd  customer-file."), at_column(12, "label records are standard")},
     {"", at_column(12, "LABEL RECORDS ARE STANDARD")}},
    {"FileNameOnTheNextLine",
     {at_column(8, "FD"), at_column(12, "CUSTOMER-FILE RECORD CONTAINS 80 CHARACTERS")},
     {"", at_column(26, "RECORD CONTAINS 80 CHARACTERS")}},
    {"OnlyTheFirstHeaderAndInsideAWord",
     {at_column(7, "*> SEE CUSTFD COPY FOR NAMES"), at_column(8, "FD  CUSTOMER-FILE"),
      at_column(8, "FD  OTHER-FILE")},
     {at_column(7, "*> SEE CUST        FOR NAMES"), at_column(8, "FD  CUSTOMER-FILE"),
      at_column(8, "FD  OTHER-FILE")}},
    {"HeaderInTheLastThreePositionsIsBlanked",
     {at_column(12, "LABEL RECORDS ARE STANDARD"), "", "", "", "", "", "", "", "",
      at_column(118, "FD")},
     {at_column(12, "LABEL RECORDS ARE STANDARD")}},
    {"FdInTheLastTwoPositionsIsNoHeader",
     {at_column(12, "LABEL RECORDS ARE STANDARD"), "", "", "", "", "", "", "", "",
      at_column(114, "CUST FD")},
     {at_column(12, "LABEL RECORDS ARE STANDARD"), "", "", "", "", "", "", "", "",
      at_column(114, "CUST FD")}},
};

class FdHeader : public ::testing::TestWithParam<HeaderCase> {};

// Each gives the FD table.
TEST_P(FdHeader, FdTable) {
  const FdAnalysis analysis("CUSTFD", GetParam().fd_lines);
  // After an error stop the table is not a finished result, so the comparison is not reached.
  ASSERT_EQ(analysis.stop_status, -1) << analysis.platform.output;
  expect_same_table(analysis.run.tables.fd_table, table_of(GetParam().table_lines));
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Fd, FdHeader, ::testing::ValuesIn(header_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
