/*
 * Runs the field analysis on small layouts held in memory and checks the columns it yields, its
 * notes and its refusals. Layout text goes into a prepared run as the record copylib, which is
 * located and then analysed; the outcome comes back flattened into strings, so a whole layout is
 * compared in one line. Two tables of cases drive the accepted and the refused layouts, and two
 * single tests cover the notes and a record without subordinate items.
 */
#include "analysis/record_fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copylib/search.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

struct Read {
  // Stays 0 unless the analysis stops the run; then it is the exit status carried by the stop.
  int status = 0;
  std::string columns;  // heading:form, ...
  std::string error;    // standard output of a refused layout
  std::string notes;    // standard error
  int display_length = 0;
};

// A column as "HEADING=offset:form", the form being Xn for text and
// [S]i.d for a number (i integer, d decimal positions of the display item).
std::string shown(const FieldList& fields, const FieldColumn& column) {
  // The column holds the place and heading, the item it points to by index holds the form.
  const FieldItem& item = fields.items[column.item];
  std::string form = item.number
                         ? (item.is_signed ? "S" : "") + std::to_string(item.display_integer) +
                               "." + std::to_string(item.decimal_positions)
                         : "X" + std::to_string(item.text_length);
  std::string text = column.heading + "=" + std::to_string(column.offset) + ":" + form;
  // Each pair names the counting column by its index in fields.columns and the occurrence it must
  // reach: "Q(2)=15:X2 by N>=2" is the second entry of a table that counts only when N is 2 or
  // more.
  for (const auto& [count_column, occurrence] : column.counted_by) {
    text += " by " + fields.columns[count_column].heading + ">=" + std::to_string(occurrence);
  }
  return text;
}

Read read_layout(const std::string& layout) {
  // The record name and the file name must agree for the layout to be found; the refusal tests
  // also expect this name in the message.
  testing::PreparedRun prepared(testing::Job{.record = "REC.cpy", .files = {{"REC.cpy", layout}}});
  Run& run = prepared.run;
  testing::FakePlatform& platform = prepared.platform;
  Read read;
  try {
    // Locating comes first, since the analysis reads the copylib found here.
    locate_record_copylib(copylib_access(run));
    analyze_record_fields(copylib_access(run), run.data.fields);
  } catch (const RunStop& stop) {
    read.status = stop.exit_status;
    read.error = platform.output;
    // Columns, notes and display length keep their empty defaults after a stop, so a test should
    // check the status before it compares them.
    return read;
  }
  for (const FieldColumn& column : run.data.fields.columns) {
    if (!read.columns.empty()) read.columns += ", ";
    read.columns += shown(run.data.fields, column);
  }
  read.notes = platform.error_output;
  read.display_length = run.data.fields.display_length;
  return read;
}

std::string layout_of(const std::vector<std::string>& entries) {
  std::string text = "       01  REC.\n";
  for (const std::string& entry : entries) text += "           " + entry + "\n";
  return text;
}

struct Case {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> entries;
  const char* columns;
};

// Offsets are those of the display record, not of the stored one. Text takes its length, a number
// its digits plus one position, signed or not: BAL with 7.2 starts at 6 and takes 10, so NET
// starts at 16. FILLER takes no room. Binary items are sized by their storage rather than their
// picture: 9(4) COMP becomes 5.0, and S9(4)V9 COMP-5 becomes S9.1, ten digits with one of them
// decimal.
const Case cases[] = {
    {"text_and_display_numbers",
     {"05 ID PIC X(6).", "05 FILLER PIC X.", "05 BAL PIC 9(7)V99.", "05 NET PIC S9(3)."},
     "ID=0:X6, BAL=6:7.2, NET=16:S3.0"},
    {"usages_by_the_compiler",
     {"05 A PIC S9(5)V99 COMP-3.", "05 B PIC 9(4) COMP.", "05 C PIC S9(4)V9 COMP-5.",
      "05 D PIC 9(3) BINARY.", "05 E PIC 9(9) USAGE IS PACKED-DECIMAL.",
      "05 F PIC S9(3) SIGN LEADING SEPARATE.", "05 G PIC 9(2) COMP-X."},
     "A=0:S5.2, B=8:5.0, C=14:S9.1, D=25:5.0, E=31:9.0, F=41:S3.0, G=45:3.0"},
    {"scaling_and_edited",
     {"05 P1 PIC 9(3)PPP.", "05 P2 PIC VPP99.", "05 P3 PIC PP99.", "05 E1 PIC ZZ,ZZ9.99-.",
      "05 E2 PIC $$$,$$9.99.", "05 E3 PIC ***9.99CR.", "05 T PIC XXBXX."},
     "P1=0:6.0, P2=7:0.4, P3=12:0.4, E1=17:S5.2, E2=25:5.2, E3=33:S4.2, T=40:X5"},
    {"groups_usage_inherited",
     {"05 G1 COMP-3.", "   10 A PIC S9(3).", "   10 B PIC 9(2).", "05 C PIC X."},
     "A=0:S3.0, B=4:2.0, C=7:X1"},
    {"occurs_nested_and_depending",
     {"05 N PIC 9(2).", "05 T OCCURS 2.", "   10 K PIC X.", "   10 V PIC 9 OCCURS 2.",
      "05 L OCCURS 1 TO 3 DEPENDING ON N.", "   10 Q PIC X(2)."},
     "N=0:2.0, K(1)=3:X1, V(1,1)=4:1.0, V(1,2)=6:1.0, K(2)=8:X1, V(2,1)=9:1.0, "
     "V(2,2)=11:1.0, Q(1)=13:X2 by N>=1, Q(2)=15:X2 by N>=2, Q(3)=17:X2 by N>=3"},
    {"redefines_filler_levels_66_88",
     {"05 A PIC X(4).", "   88 A-SET VALUE 'Y'.", "05 B REDEFINES A.", "   10 B1 PIC 99.",
      "05 FILLER.", "   10 C PIC X.", "66 R RENAMES A.", "05 D PIC X(2) VALUE 'AB'."},
     "A=0:X4, C=4:X1, D=5:X2"},
    {"names_as_spelled_duplicates_qualified",
     {"05 Cur.", "   10 amount PIC 9.", "05 PREV.", "   10 AMOUNT PIC 9.", "05 Id PIC X."},
     "amount OF Cur=0:1.0, AMOUNT OF PREV=2:1.0, Id=4:X1"},
    {"second_record_left_out", {"05 A PIC X.", "01 OTHER.", "05 B PIC X."}, "A=0:X1"},
};

class RecordFields : public ::testing::TestWithParam<Case> {};

TEST_P(RecordFields, ColumnsOfTheLayout) {
  const Read read = read_layout(layout_of(GetParam().entries));
  // Ends the test on a refusal and shows its message, which says more than a mismatch against
  // empty columns.
  ASSERT_EQ(read.status, 0) << read.error;
  EXPECT_EQ(read.columns, GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordFields, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordFields, NotesNameTheRedefiningItemsAndTheOtherRecords) {
  const Read read =
      read_layout(layout_of({"05 A PIC X(4).", "05 B REDEFINES A PIC 9(4).", "05 C REDEFINES A.",
                             "   10 C1 PIC X.", "01 OTHER-REC.", "05 D PIC X."}));
  ASSERT_EQ(read.status, 0) << read.error;
  // C1 is not listed, as its group C already stands for it; the colon after C pins the end of the
  // list.
  EXPECT_NE(read.notes.find("redefining items B, C:"), std::string::npos) << read.notes;
  EXPECT_NE(read.notes.find("other records (OTHER-REC)"), std::string::npos) << read.notes;
}

TEST(RecordFields, AnElementaryRecordIsItsOwnField) {
  // Written out in full because layout_of gives its 01 entry no picture.
  const Read read = read_layout("       01  WHOLE-RECORD  PIC X(80).\n");
  ASSERT_EQ(read.status, 0) << read.error;
  EXPECT_EQ(read.columns, "WHOLE-RECORD=0:X80");
  EXPECT_EQ(read.display_length, 80);
}

struct Refusal {
  const char* name;
  std::vector<std::string> entries;
  const char* message;
};

const Refusal refusals[] = {
    {"comp_1", {"05 A PIC X.", "05 RATE COMP-1."}, "line 3: RATE: USAGE COMP-1 has no exact"},
    {"comp_2", {"05 RATE USAGE IS COMP-2."}, "RATE: USAGE COMP-2 has no exact"},
    {"pointer", {"05 P USAGE POINTER."}, "P: USAGE POINTER has no exact"},
    {"index", {"05 I INDEX."}, "I: USAGE INDEX has no exact"},
    {"national_picture", {"05 N PIC N(4)."}, "N: a national picture (N)"},
    {"depending_on_unknown",
     {"05 T OCCURS 1 TO 3 DEPENDING ON CNT.", "   10 Q PIC X."},
     "T: DEPENDING ON CNT, which is no item of the record"},
    {"depending_on_text",
     {"05 CNT PIC X.", "05 T PIC X OCCURS 1 TO 3 DEPENDING ON CNT."},
     "T: DEPENDING ON CNT, which must be a whole number"},
    {"unnamed_table", {"05 FILLER OCCURS 3.", "   10 Q PIC X."}, "an unnamed group with OCCURS"},
    {"text_picture_as_number", {"05 A PIC X(3) COMP-3."}, "A: picture X(3) holds text"},
};

class RecordFieldRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecordFieldRefusals, StopBeforeTheSourceNamingTheField) {
  const Read read = read_layout(layout_of(GetParam().entries));
  EXPECT_EQ(read.status, 8);
  // Checked apart from the table, so every refusal must name the copylib and a line even where its
  // fragment gives only the field.
  EXPECT_NE(read.error.find("Error: copylib REC.cpy line "), std::string::npos) << read.error;
  EXPECT_NE(read.error.find(GetParam().message), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordFieldRefusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
