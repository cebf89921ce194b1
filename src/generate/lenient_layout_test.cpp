#include "generate/lenient_layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/lenient_record_layout.hpp"
#include "copylib/search.hpp"
#include "generate/writer.hpp"
#include "run/stop.hpp"
#include "support/console.hpp"
#include "support/job.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::Job;
using testing::PreparedRun;

// The lines the lenient layout copy writes under `record` from a layout
// ORDREC of a file ORDER-FILE whose key is ORD-NUMBER, scanned first as a
// run scans it; the message instead where the copy, or its check before the
// source is begun, stops the run.
struct Copy {
  std::vector<std::string> lines;
  int stop_status = 0;
  std::string stop_message;
  bool checked = false;  // the check ran to its end without writing
};

Copy copy_of(const std::string& layout, const std::string& record = "ISAM-RECORD",
             const std::map<std::string, std::string>& copied = {}) {
  Job job{.options = {"--lenient"}, .record = "ORDREC", .files = copied};
  job.files["ORDREC"] = layout;
  PreparedRun prepared(job);
  Run& run = prepared.run;
  run.lenient.select_file_name = "ORDER-FILE";
  KeyClause key;
  key.key.name.text = "ORD-NUMBER";
  run.lenient.key_clauses.push_back(key);
  Copy copy;
  try {
    locate_record_copylib(copylib_access(run));
    scan_record_layout(copylib_access(run), run.lenient);
    check_record_layout_lenient(copylib_access(run), run.lenient);
    copy.checked = prepared.platform.written.empty();
    open_cobol_file(source_writer(run), run.platform);
    fill(run.output.cobol_record.span(), space);  // as the template's lines leave it
    copy_record_layout_lenient(copylib_access(run), run.lenient, run.output, record);
    close_cobol_file(source_writer(run));
  } catch (const RunStop& stop) {
    copy.stop_status = stop.exit_status;
    copy.stop_message = prepared.platform.output;
  }
  copy.lines = testing::split_lines(prepared.platform.written["KESTRILX.COB"]);
  return copy;
}

const std::string head =
    "       01  ORDER-RECORD.\n"
    "           05  ORD-NUMBER          PIC X(8).\n";
const std::string copied_head = "                  05  ORD-NUMBER          PIC X(8).";

struct CopyCase {
  const char* name;
  std::string layout;
  std::vector<std::string> lines;  // the copy, its closing empty line left off
  std::string record = "ISAM-RECORD";
  std::map<std::string, std::string> copied = {};  // copylibs its COPY statements name
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

const CopyCase copy_cases[] = {
    // The 01 entry left out, the rest seven columns on, comments left out.
    {.name = "GroupRecordsEntryLeftOut",
     .layout = "      * the order\n" + head + "           05  ORD-CITY PIC X(10).\n",
     .lines = {copied_head, "                  05  ORD-CITY PIC X(10)."}},
    // Left out where it stands, the entries after it on its line kept.
    {.name = "EntryLeftOutOfItsLine",
     .layout = "       01  ORDER-RECORD.  05  ORD-NUMBER PIC X(8).\n",
     .lines = {std::string(33, ' ') + "05  ORD-NUMBER PIC X(8)."}},
    // The 01 entry over two lines, level 1: both lines left out.
    {.name = "EntryOverTwoLinesLeftOut",
     .layout = "       1\n           ORDER-RECORD.\n           05  ORD-NUMBER          PIC X(8).\n",
     .lines = {copied_head}},
    // An elementary record is an item of the generated record: level 05.
    {.name = "ElementaryRecordBecomesLevel05",
     .layout = "       01  ORD-NUMBER              PIC X(8).\n",
     .lines = {"              05  ORD-NUMBER              PIC X(8)."}},
    // Sequence numbers and the identification area left out, not moved.
    {.name = "NumberedLinesLoseTheirNumbers",
     .layout = "000100 01  ORDER-RECORD.                                                 ORDREC\n"
               "000200     05  ORD-NUMBER          PIC X(8).                             ORDREC\n"
               "000300*    A COMMENT                                                     ORDREC\n",
     .lines = {"           05  ORD-NUMBER          PIC X(8)."}},
    // A reference names the item of this copy; the line it makes too long
    // is split between words, the rest four columns further in.
    {.name = "DependingOnNamesThisCopysItem",
     .layout = head + "           05  ORD-COUNT PIC 9.\n"
                      "           05  ORD-LINE OCCURS 5 DEPENDING ON ORD-COUNT PIC X.\n",
     .lines = {copied_head, "                  05  ORD-COUNT PIC 9.",
               "                  05 ORD-LINE OCCURS 5 DEPENDING ON ORD-COUNT OF",
               "                      SEQ-RECORD PIC X."},
     .record = "SEQ-RECORD"},
    // A qualifier naming the user's record names the generated one.
    {.name = "UsersRecordQualifierReplaced",
     .layout = head + "           05  ORD-COUNT PIC 9.\n"
                      "           05  ORD-LINE OCCURS 5 DEPENDING ORD-COUNT\n"
                      "               IN ORDER-RECORD PIC X.\n",
     .lines = {copied_head, "                  05  ORD-COUNT PIC 9.",
               "                  05  ORD-LINE OCCURS 5 DEPENDING ORD-COUNT",
               "                      IN ISAM-RECORD PIC X."}},
    // COPY statements are the compiler's to read.
    {.name = "CopyStatementLeftAsItStands",
     .layout = head + "           COPY ORDLINES.\n",
     .lines = {copied_head, "                  COPY ORDLINES."},
     .copied = {{"ORDLINES", "           05  ORD-LINE PIC X.\n"}}},
    // A literal too long for columns 12-72 (in a free-format copylib) is
    // split into literals joined by "&".
    {.name = "LongLiteralSplit",
     .layout = "       >>SOURCE FORMAT FREE\n01 ORDER-RECORD.\n05 ORD-NUMBER PIC X(8).\n"
               "05 ORD-NOTE PIC X(80) VALUE '" +
               std::string(80, 'N') + "'.\n",
     .lines = {"       05 ORD-NUMBER PIC X(8).", "       05 ORD-NOTE PIC X(80) VALUE",
               "           '" + std::string(57, 'N') + "' &",
               "           '" + std::string(23, 'N') + "'."}},
};

class LenientLayoutCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(LenientLayoutCopy, WritesTheProgramTextUnderTheRecord) {
  const CopyCase& c = GetParam();
  const Copy copy = copy_of(c.layout, c.record, c.copied);
  ASSERT_EQ(copy.stop_status, 0) << copy.stop_message;
  EXPECT_TRUE(copy.checked);
  std::vector<std::string> expected = c.lines;
  expected.push_back("");
  EXPECT_EQ(copy.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Lenient, LenientLayoutCopy, ::testing::ValuesIn(copy_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A word that no split makes fit is refused by the check, before the source
// is begun.
TEST(LenientLayoutCopy, WordTooLongIsRefusedBeforeTheSourceIsBegun) {
  const Copy copy = copy_of(
      "       >>SOURCE FORMAT FREE\n01 ORDER-RECORD.\n05 ORD-NUMBER PIC X(8).\n"
      "05 ORD-" +
      std::string(70, 'X') + " PIC X.\n");
  EXPECT_EQ(copy.stop_status, 8);
  EXPECT_NE(copy.stop_message.find("Error: copylib ORDREC line 4: a word too long for columns "
                                   "12-72: ORD-XXX"),
            std::string::npos)
      << copy.stop_message;
  EXPECT_TRUE(copy.lines.empty());
}

}  // namespace
}  // namespace kestril
