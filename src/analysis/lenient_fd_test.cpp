#include "analysis/lenient_fd.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "generate/lenient_fd_lines.hpp"
#include "run/stop.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::Job;
using testing::PreparedRun;

// The lenient FD reading of a copylib CUSTFD of `fd`, with `layout_names` as
// the names the record layout was found to hold; what it kept, noted and
// laid out for the ISAM-FILE, or the message it stopped with.
struct FdReading {
  std::string words;  // the clauses' words kept, one space apart
  std::vector<std::string> isam_lines;
  std::string notes;  // standard error
  int stop_status = 0;
  std::string stop_message;  // standard output of a stopped reading
};

FdReading read_fd(const std::string& fd, const std::set<std::string>& layout_names = {}) {
  PreparedRun prepared(Job{.options = {"--lenient"}, .files = {{"CUSTFD", fd}}});
  Run& run = prepared.run;
  FdReading reading;
  try {
    analyze_fd_lenient(copylib_access(run), run.tables, run.lenient);
    run.lenient.layout_names = layout_names;
    check_fd_depending(run.lenient, run.copylib, run.platform);
    for (const SourceWord& word : run.lenient.fd_words) {
      reading.words += (reading.words.empty() ? "" : " ") + word.text;
    }
    reading.isam_lines = lenient_fd_lines(run.lenient, run.copylib, run.platform, "ISAM-FILE");
    for (std::string& line : reading.isam_lines) line.erase(line.find_last_not_of(' ') + 1);
  } catch (const RunStop& stop) {
    reading.stop_status = stop.exit_status;
    reading.stop_message = prepared.platform.output;
  }
  reading.notes = prepared.platform.error_output;
  return reading;
}

const std::string at_19(11, ' ');  // column 19 of the generated source

struct FdCase {
  const char* name;
  std::string fd;
  std::string words;
  std::vector<std::string> isam_lines;
  std::string note = "";  // a fragment of standard error; none when empty
  std::set<std::string> layout_names = {};
};

void PrintTo(const FdCase& c, std::ostream* out) { *out << c.name; }

const FdCase fd_cases[] = {
    // The clauses stay on their lines and in their columns, seven on.
    {.name = "CustomerFdKeepsItsLinesAndColumns",
     .fd = testing::customer_fd,
     .words = "LABEL RECORDS ARE STANDARD RECORD CONTAINS 80 CHARACTERS",
     .isam_lines = {at_19 + "LABEL RECORDS ARE STANDARD", at_19 + "RECORD CONTAINS 80 CHARACTERS"}},
    // Words over several lines and several clauses to a line, as written.
    {.name = "ClausesOverLinesAsWritten",
     .fd = "       FD  CUSTOMER-FILE BLOCK CONTAINS 10 RECORDS\n"
           "           RECORD CONTAINS\n"
           "               80 CHARACTERS.\n",
     .words = "BLOCK CONTAINS 10 RECORDS RECORD CONTAINS 80 CHARACTERS",
     .isam_lines = {std::string(25, ' ') + "BLOCK CONTAINS 10 RECORDS", at_19 + "RECORD CONTAINS",
                    at_19 + "    80 CHARACTERS"}},
    // DATA RECORD(S) names records the generated program does not have.
    {.name = "DataRecordsDropped",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           DATA RECORDS ARE CUST-A CUST-B\n"
           "           LABEL RECORDS STANDARD.\n",
     .words = "LABEL RECORDS STANDARD",
     .isam_lines = {at_19 + "LABEL RECORDS STANDARD"}},
    {.name = "IsExternalDroppedWithANote",
     .fd = "       FD  CUSTOMER-FILE IS EXTERNAL\n           LABEL RECORDS STANDARD.\n",
     .words = "LABEL RECORDS STANDARD",
     .isam_lines = {at_19 + "LABEL RECORDS STANDARD"},
     .note = "note: copylib CUSTFD line 1: IS EXTERNAL left out of the generated FDs"},
    {.name = "GlobalDroppedWithANote",
     .fd = "       FD  CUSTOMER-FILE GLOBAL.\n",
     .words = "",
     .isam_lines = {},
     .note = "note: copylib CUSTFD line 1: GLOBAL left out of the generated FDs"},
    // A standard alphabet is the same in the generated program.
    {.name = "CodeSetOfAStandardAlphabetKept",
     .fd = "       FD  CUSTOMER-FILE CODE-SET IS ASCII.\n",
     .words = "CODE-SET IS ASCII",
     .isam_lines = {std::string(25, ' ') + "CODE-SET IS ASCII"}},
    // The record description after the period is the layout copylib's work.
    {.name = "RecordAfterThePeriodNotUsed",
     .fd = "       FD  CUSTOMER-FILE.\n       01  CUSTOMER-RECORD PIC X(80).\n",
     .words = "",
     .isam_lines = {},
     .note = "note: copylib CUSTFD line 2: the record description after the FD entry is not used"},
    // Without the period, the 01 entry ends the FD entry all the same.
    {.name = "RecordWithoutThePeriodEndsTheEntry",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           LABEL RECORDS STANDARD\n"
           "       01  CUSTOMER-RECORD PIC X(80).\n",
     .words = "LABEL RECORDS STANDARD",
     .isam_lines = {at_19 + "LABEL RECORDS STANDARD"},
     .note = "note: copylib CUSTFD line 3: the record description after the FD entry is not used"},
    // RECORD CONTAINS 1 TO 80: the 1 is no level number.
    {.name = "OneInRecordContainsIsNoRecord",
     .fd = "       FD  CUSTOMER-FILE\n           RECORD CONTAINS\n           1 TO 80.\n",
     .words = "RECORD CONTAINS 1 TO 80",
     .isam_lines = {at_19 + "RECORD CONTAINS", at_19 + "1 TO 80"}},
    // The DEPENDING ON field stands under both records: each FD names its
    // own. Moved seven columns the line would pass column 72: it stays.
    {.name = "DependingOnALayoutFieldIsQualifiedByTheFile",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           RECORD VARYING 10 TO 80 DEPENDING ON CUST-LEN.\n",
     .words = "RECORD VARYING 10 TO 80 DEPENDING ON CUST-LEN",
     .isam_lines = {"    RECORD VARYING 10 TO 80 DEPENDING ON CUST-LEN OF ISAM-FILE"},
     .layout_names = {"CUST-LEN"}},
    // A field the layout does not hold is the shop program's own.
    {.name = "DependingOnAnotherFieldDroppedWithANote",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           RECORD VARYING 10 TO 80 DEPENDING ON WS-LEN.\n",
     .words = "RECORD VARYING 10 TO 80",
     .isam_lines = {at_19 + "RECORD VARYING 10 TO 80"},
     .note = "note: copylib CUSTFD line 2: DEPENDING ON WS-LEN left out: it is not a field of "
             "the record layout"},
    // Numbered lines: their column 8 stays column 8.
    {.name = "NumberedLinesKeepTheirColumns",
     .fd = "000100 FD  CUSTOMER-FILE                                                  CUSTFD\n"
           "000200     LABEL RECORDS ARE STANDARD.                                    CUSTFD\n",
     .words = "LABEL RECORDS ARE STANDARD",
     .isam_lines = {"    LABEL RECORDS ARE STANDARD"}},
    // A line that would pass column 72 moved stays where it was, unmoved.
    {.name = "LineTooLongMovedStaysUnmoved",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           LABEL RECORDS ARE STANDARD" +
           std::string(26, ' ') + "BLOCK 2.\n",
     .words = "LABEL RECORDS ARE STANDARD BLOCK 2",
     .isam_lines = {"    LABEL RECORDS ARE STANDARD" + std::string(26, ' ') + "BLOCK 2"}},
};

class LenientFd : public ::testing::TestWithParam<FdCase> {};

TEST_P(LenientFd, KeepsTheClausesForTheGeneratedFiles) {
  const FdCase& c = GetParam();
  const FdReading reading = read_fd(c.fd, c.layout_names);
  ASSERT_EQ(reading.stop_status, 0) << reading.stop_message;
  EXPECT_EQ(reading.words, c.words);
  EXPECT_EQ(reading.isam_lines, c.isam_lines);
  if (c.note.empty()) {
    EXPECT_EQ(reading.notes, "");
  } else {
    EXPECT_NE(reading.notes.find(c.note), std::string::npos) << reading.notes;
  }
}

INSTANTIATE_TEST_SUITE_P(Lenient, LenientFd, ::testing::ValuesIn(fd_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// NOFD, in either case, reads nothing.
TEST(LenientFd, NofdReadsNothing) {
  for (const char* name : {"NOFD", "nofd"}) {
    PreparedRun prepared(Job{.options = {"--lenient"}, .fd = name});
    analyze_fd_lenient(copylib_access(prepared.run), prepared.run.tables, prepared.run.lenient);
    EXPECT_TRUE(prepared.run.lenient.fd_words.empty()) << name;
    EXPECT_TRUE(prepared.platform.opened_for_input.empty()) << name;
    EXPECT_TRUE(
        lenient_fd_lines(prepared.run.lenient, prepared.run.copylib, prepared.platform, "ISAM-FILE")
            .empty())
        << name;
  }
}

struct FdRefusal {
  const char* name;
  std::string fd;
  std::string message;
  std::set<std::string> layout_names = {};
};

void PrintTo(const FdRefusal& c, std::ostream* out) { *out << c.name; }

const FdRefusal fd_refusals[] = {
    {.name = "FdWithoutTheFilesName",
     .fd = "       FD.\n",
     .message = "Error: copylib CUSTFD line 1: FD without the file's name"},
    {.name = "Linage",
     .fd = "       FD  CUSTOMER-FILE\n           LINAGE IS 60 LINES.\n",
     .message =
         "Error: copylib CUSTFD line 2: FD clause not taken for the generated files: LINAGE"},
    {.name = "Report",
     .fd = "       FD  CUSTOMER-FILE REPORT IS CUST-LIST.\n",
     .message =
         "Error: copylib CUSTFD line 1: FD clause not taken for the generated files: REPORT"},
    {.name = "CodeSetOfTheShopsOwnAlphabet",
     .fd = "       FD  CUSTOMER-FILE\n           CODE-SET IS SHOP-CODES.\n",
     .message =
         "Error: copylib CUSTFD line 2: CODE-SET names an alphabet of the shop's own program"},
    {.name = "DependingOnWithoutAField",
     .fd = "       FD  CUSTOMER-FILE\n           RECORD VARYING DEPENDING ON.\n",
     .message = "Error: copylib CUSTFD line 2: DEPENDING ON without the field's name"},
    {.name = "QualifiedDependingOnField",
     .fd = "       FD  CUSTOMER-FILE\n"
           "           RECORD VARYING DEPENDING ON CUST-LEN OF CUST-GROUP.\n",
     .message = "Error: copylib CUSTFD line 2: a qualified DEPENDING ON field is not taken",
     .layout_names = {"CUST-LEN"}},
    // Eleven lines of clauses have no room in the ten lines of an FD.
    {.name = "MoreThanTenLinesOfClauses",
     .fd = "       FD  CUSTOMER-FILE\n" +
           [] {
             std::string clauses;
             for (int i = 0; i < 40; ++i)
               clauses += "           VALUE OF FILE-ID IS 'NAME-OF-IT'\n";
             return clauses;
           }() +
           "           .\n",
     .message = "Error: copylib CUSTFD line 41: FD clauses need more than 10 lines in the "
                "generated FD"},
};

class LenientFdRefusal : public ::testing::TestWithParam<FdRefusal> {};

TEST_P(LenientFdRefusal, StopsWithTheLineToFix) {
  const FdRefusal& c = GetParam();
  const FdReading reading = read_fd(c.fd, c.layout_names);
  EXPECT_EQ(reading.stop_status, 8);
  EXPECT_EQ(reading.stop_message, testing::framed({c.message}));
}

INSTANTIATE_TEST_SUITE_P(Lenient, LenientFdRefusal, ::testing::ValuesIn(fd_refusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
