#include "analysis/lenient_record_layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "copylib/search.hpp"
#include "driver.hpp"
#include "run/stop.hpp"
#include "support/console.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;
using testing::GeneratedFile;

// A lenient run that writes OUT.COB from the record layout `layout`, keyed
// by ORD-NUMBER; `copied` are further copylibs its COPY statements name.
testing::Job order_job(const std::string& layout, std::map<std::string, std::string> files) {
  files["ORDSEL"] =
      "           SELECT ORDER-FILE ASSIGN TO ORDFILE\n"
      "               ORGANIZATION INDEXED RECORD KEY ORD-NUMBER.\n";
  files["ORDREC"] = layout;
  return {.options = {"--lenient"},
          .seq_path = "o.txt",
          .isam_path = "o.dat",
          .select = "ORDSEL",
          .fd = "NOFD",
          .record = "ORDREC",
          .output_name = "OUT.COB",
          .files = files};
}

struct LayoutRun : testing::InMemoryRun {
  explicit LayoutRun(const std::string& layout,
                     const std::map<std::string, std::string>& copied = {})
      : InMemoryRun(order_job(layout, copied)) {}
  std::vector<std::string> copy(GeneratedFile file) { return testing::layout_copy(source(), file); }
};

const std::string head =
    "       01  ORDER-RECORD.\n"
    "           05  ORD-NUMBER          PIC X(8).\n"
    "           05  ORD-COUNTS.\n"
    "               10  ORD-COUNT       PIC 9.\n";
const std::string area(18, ' ');

struct ReferenceCase {
  const char* name;
  std::string entries;
  std::vector<std::string> isam_copy;  // the copy's lines after the head's
};

const ReferenceCase reference_cases[] = {
    // A line that would pass column 72 moved keeps the copylib's columns.
    {"DependingOnGetsTheRecord",
     "           05 ORD-LINE PIC X(4) OCCURS 1 TO 5 DEPENDING ON ORD-COUNT.\n",
     {"           05 ORD-LINE PIC X(4) OCCURS 1 TO 5 DEPENDING ON ORD-COUNT OF",
      "               ISAM-RECORD."}},
    // Its qualifiers kept, the record after them; over two lines.
    {"QualifiedOverTwoLines",
     "           05  ORD-LINE PIC X(4) OCCURS 1 TO 5 DEPENDING\n"
     "               ORD-COUNT IN ORD-COUNTS.\n",
     {area + "05  ORD-LINE PIC X(4) OCCURS 1 TO 5 DEPENDING",
      area + "    ORD-COUNT IN ORD-COUNTS OF ISAM-RECORD."}},
    // A qualifier naming the user's record names the generated one.
    {"UsersRecordBecomesTheGenerated",
     "           05  ORD-LINE PIC X(4) OCCURS 5 DEPENDING ORD-COUNT OF\n"
     "               ORDER-RECORD.\n",
     {area + "05  ORD-LINE PIC X(4) OCCURS 5 DEPENDING ORD-COUNT OF", area + "    ISAM-RECORD."}},
    {"RenamesThru",
     "       66  ORD-ALL RENAMES ORD-NUMBER THRU ORD-COUNTS.\n",
     {"              66 ORD-ALL RENAMES ORD-NUMBER OF ISAM-RECORD THRU",
      "                  ORD-COUNTS OF ISAM-RECORD."}},
    // The keys of a table are found inside it: cobc takes no qualifier.
    {"TableKeysStayAsTheyAre",
     "           05  ORD-LINE OCCURS 5 ASCENDING KEY IS ORD-ITEM INDEXED BY X.\n"
     "               10  ORD-ITEM PIC X(4).\n",
     {"           05  ORD-LINE OCCURS 5 ASCENDING KEY IS ORD-ITEM INDEXED BY X.",
      "               10  ORD-ITEM PIC X(4)."}},
};

class References : public ::testing::TestWithParam<ReferenceCase> {};

// Each copy's references name the items of that copy.
TEST_P(References, NameTheirOwnCopy) {
  LayoutRun run(head + GetParam().entries);
  ASSERT_EQ(run.exit_status, 0) << run.platform.output;
  const std::vector<std::string> isam = run.copy(GeneratedFile::isam_file);
  ASSERT_GT(isam.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(isam.begin() + 3, isam.end()), GetParam().isam_copy);
  std::vector<std::string> seq = run.copy(GeneratedFile::seq_file);
  for (std::string& line : seq) {
    const auto at = line.find("SEQ-RECORD");
    if (at != std::string::npos) line.replace(at, 10, "ISAM-RECORD");
  }
  // The SEQ-RECORD copy is the same with its own record; the lines broken
  // by the longer name may differ, the words not.
  std::string seq_words;
  std::string isam_words;
  for (const std::string& line : seq) seq_words += line.substr(line.find_first_not_of(' ')) + " ";
  for (const std::string& line : isam) {
    isam_words += line.substr(line.find_first_not_of(' ')) + " ";
  }
  EXPECT_EQ(seq_words, isam_words);
}

INSTANTIATE_TEST_SUITE_P(Lenient, References, ::testing::ValuesIn(reference_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key defined in a copied copylib is a field of the layout; the COPY
// statement is left to the compiler.
TEST(LenientLayout, KeyInACopiedCopylib) {
  LayoutRun run("       01  ORDER-RECORD.\n           COPY ORDKEY.\n",
                {{"ORDKEY.cpy", "           05  ORD-NUMBER PIC X(8).\n"}});
  ASSERT_EQ(run.exit_status, 0) << run.platform.output;
  EXPECT_EQ(run.copy(GeneratedFile::isam_file),
            std::vector<std::string>{"                  COPY ORDKEY."});
}

struct RefusalCase {
  const char* name;
  std::string layout;
  std::map<std::string, std::string> copied;
  std::string message;
};

const RefusalCase refusal_cases[] = {
    {"DependingOnOutsideTheLayout",
     head + "           05  ORD-LINE PIC X OCCURS 1 TO 5 DEPENDING ON WS-COUNT.\n",
     {},
     "Error: copylib ORDREC line 5: DEPENDING ON WS-COUNT: not an item of the record layout, and "
     "the generated program has no other"},
    {"ReferenceInACopiedCopylib",
     head + "           COPY LINES.\n",
     {{"LINES", "           05  ORD-LINE PIC X OCCURS 1 TO 5 DEPENDING ON ORD-COUNT.\n"}},
     "Error: copylib ORDREC line 5: the copied text's DEPENDING ON ORD-COUNT names an item of the "
     "record layout, which each of the two copies of the layout has to qualify; a COPY statement "
     "is left to the compiler as it stands: put that text into the record layout copylib"},
    {"FirstRecordInACopiedCopylib",
     "      * the order record\n           COPY ORDER.\n",
     {{"ORDER", head}},
     "Error: copylib ORDREC line 2: the first record's 01 entry is in a copylib that a COPY "
     "statement copies; give that copylib as the record layout copylib"},
};

class LayoutRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LayoutRefusal, WritesNothing) {
  LayoutRun run(GetParam().layout, GetParam().copied);
  EXPECT_EQ(run.exit_status, 8);
  EXPECT_EQ(run.platform.output, testing::banner() + testing::framed({GetParam().message}));
  EXPECT_TRUE(run.platform.written.empty());
}

INSTANTIATE_TEST_SUITE_P(Lenient, LayoutRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The scan at its own interface: what it leaves in the lenient findings for
// the key clauses, the FD clauses and the two layout copies.

// What scan_record_layout found in a layout ORDREC whose key clauses name
// `wanted`, of a file ORDER-FILE.
struct Scan {
  std::string first_record;
  bool elementary = false;
  std::string names;       // the layout's names among `wanted`, one space apart
  int shift = -1;          // columns the layout's lines move
  std::string qualifiers;  // line:column+length, "=" for a qualifier replaced
  std::string notes;       // standard error
  int stop_status = 0;
  std::string stop_message;
};

Scan scan(const std::string& layout, const std::vector<std::string>& wanted,
          const std::map<std::string, std::string>& copied = {}) {
  testing::Job job{.options = {"--lenient"}, .record = "ORDREC", .files = copied};
  job.files["ORDREC"] = layout;
  testing::PreparedRun prepared(job);
  Run& run = prepared.run;
  run.lenient.select_file_name = "ORDER-FILE";
  for (const std::string& name : wanted) {
    KeyClause clause;
    clause.key.name.text = name;
    run.lenient.key_clauses.push_back(clause);
  }
  Scan found;
  try {
    locate_record_copylib(copylib_access(run));
    scan_record_layout(copylib_access(run), run.lenient);
  } catch (const RunStop& stop) {
    found.stop_status = stop.exit_status;
    found.stop_message = prepared.platform.output;
    return found;
  }
  found.first_record = run.lenient.first_record_name;
  found.elementary = run.lenient.first_record_elementary;
  for (const std::string& name : run.lenient.layout_names) {
    found.names += (found.names.empty() ? "" : " ") + name;
  }
  found.shift = run.lenient.layout_shift;
  for (const LenientFindings::RecordQualifier& q : run.lenient.record_qualifiers) {
    if (!found.qualifiers.empty()) found.qualifiers += " ";
    found.qualifiers += std::to_string(q.line) + ":" + std::to_string(q.column) +
                        (q.replace ? "=" : "+") + std::to_string(q.length);
  }
  found.notes = prepared.platform.error_output;
  return found;
}

// A numbered line: `number` in columns 1-6, `text` from column 7, ORDREC in
// columns 73-78.
std::string numbered(const std::string& number, std::string text) {
  text.resize(66, ' ');
  return number + text + "ORDREC\n";
}

struct ScanCase {
  const char* name;
  std::string layout;
  std::vector<std::string> wanted;
  std::string first_record;
  bool elementary;
  std::string names;
  int shift = 7;
  std::string qualifiers = "";
  std::string note = "";  // a fragment of standard error; none when empty
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

const ScanCase scan_cases[] = {
    // Only the names the clauses use are held; a name not in the layout is not.
    {.name = "GroupRecordHoldsTheKeysNamesFound",
     .layout = head + "           05  ORD-CITY            PIC X(10).\n",
     .wanted = {"ORD-NUMBER", "ORD-CITY", "WS-OTHER"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "ORD-CITY ORD-NUMBER"},
    // Level 1 in area B, the name on the next line, comments before it.
    {.name = "LevelOneInAreaBNameOnTheNextLine",
     .layout = "      * orders\n"
               "               1\n"
               "                 ORDER-RECORD.\n"
               "                 5 ORD-NUMBER PIC X(8).\n",
     .wanted = {"ORD-NUMBER"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "ORD-NUMBER"},
    // The first record's name stands for the generated record, not for an item.
    {.name = "GroupRecordsOwnNameIsNoItem",
     .layout = head,
     .wanted = {"ORDER-RECORD"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = ""},
    // An elementary 01 is an item under the generated record.
    {.name = "ElementaryRecordIsAnItem",
     .layout = "       01  ORD-NUMBER              PIC X(8).\n",
     .wanted = {"ORD-NUMBER"},
     .first_record = "ORD-NUMBER",
     .elementary = true,
     .names = "ORD-NUMBER"},
    // A second 01 after it leaves the first record elementary.
    {.name = "ElementaryRecordBeforeASecondRecord",
     .layout = "       01  ORD-NUMBER              PIC X(8).\n"
               "       01  ORD-OTHER.\n"
               "           05  ORD-PART            PIC X(8).\n",
     .wanted = {"ORD-NUMBER", "ORD-PART"},
     .first_record = "ORD-NUMBER",
     .elementary = true,
     .names = "ORD-NUMBER ORD-PART"},
    // Numbered lines keep their column 8 in column 8.
    {.name = "NumberedLinesAreNotMoved",
     .layout = numbered("000100", " 01  ORDER-RECORD.") +
               numbered("000200", "     05  ORD-NUMBER          PIC X(8)."),
     .wanted = {"ORD-NUMBER"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "ORD-NUMBER",
     .shift = 0},
    // A line that would pass column 72 moved seven columns moves none.
    {.name = "LinePastColumn65IsNotMoved",
     .layout = "       01  ORDER-RECORD.\n"
               "           05  ORD-NUMBER" +
               std::string(34, ' ') + "PIC X(8).\n",
     .wanted = {"ORD-NUMBER"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "ORD-NUMBER",
     .shift = 0},
    // " OF record" goes after the name and its qualifiers.
    {.name = "DependingOnIsQualifiedAfterItsName",
     .layout = head + "           05  ORD-LINE OCCURS 5 DEPENDING ON ORD-COUNT PIC X.\n",
     .wanted = {"ORD-NUMBER"},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "ORD-NUMBER",
     .qualifiers = "5:47+9"},
    // The same past column 65: the layout's lines are not moved.
    {.name = "DependingOnAfterItsQualifiers",
     .layout = head + "           05  ORD-LINE PIC X OCCURS 5 DEPENDING ORD-COUNT IN ORD-COUNTS.\n",
     .wanted = {},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "",
     .shift = 0,
     .qualifiers = "5:63+10"},
    // A qualifier naming the user's record or file is replaced by the generated record.
    {.name = "QualifierNamingTheUsersRecordIsReplaced",
     .layout = head + "           05  ORD-LINE PIC X OCCURS 5 DEPENDING ORD-COUNT OF\n"
                      "               ORDER-RECORD.\n",
     .wanted = {},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "",
     .qualifiers = "6:16=12"},
    {.name = "QualifierNamingTheUsersFileIsReplaced",
     .layout = head + "           05  ORD-LINE PIC X OCCURS 5 DEPENDING ORD-COUNT IN ORDER-FILE.\n",
     .wanted = {},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "",
     .shift = 0,
     .qualifiers = "5:63=10"},
    // Both operands of RENAMES ... THRU.
    {.name = "RenamesThruQualifiesBoth",
     .layout = head + "       66  ORD-ALL RENAMES ORD-NUMBER THRU ORD-COUNT.\n",
     .wanted = {},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "",
     .qualifiers = "5:28+10 5:44+9"},
    // Binary and packed usages are noted by the layout copy, which both
    // readings share (generate/layout_notes), not by the scan.
    {.name = "BinaryUsageLeftToTheCopy",
     .layout = head + "           05  ORD-TOTAL           PIC S9(7) COMP-3.\n"
                      "           05  ORD-WEIGHT          PIC 9(4) BINARY.\n",
     .wanted = {},
     .first_record = "ORDER-RECORD",
     .elementary = false,
     .names = "",
     .note = ""},
};

class LayoutScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LayoutScan, FindsWhatTheClausesAndCopiesNeed) {
  const ScanCase& c = GetParam();
  const Scan found = scan(c.layout, c.wanted);
  ASSERT_EQ(found.stop_status, 0) << found.stop_message;
  EXPECT_EQ(found.first_record, c.first_record);
  EXPECT_EQ(found.elementary, c.elementary);
  EXPECT_EQ(found.names, c.names);
  EXPECT_EQ(found.shift, c.shift);
  EXPECT_EQ(found.qualifiers, c.qualifiers);
  if (c.note.empty()) {
    EXPECT_EQ(found.notes, "");
  } else {
    EXPECT_NE(found.notes.find(c.note), std::string::npos) << found.notes;
    EXPECT_EQ(found.notes.find("line 6"), std::string::npos) << "noted twice: " << found.notes;
  }
}

INSTANTIATE_TEST_SUITE_P(Lenient, LayoutScan, ::testing::ValuesIn(scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

const RefusalCase scan_refusals[] = {
    {"QualifierMissingAfterOf",
     head + "           05  ORD-LINE PIC X OCCURS 5 DEPENDING ORD-COUNT OF.\n",
     {},
     "Error: copylib ORDREC line 5: DEPENDING ON ORD-COUNT: a name expected after OF or IN"},
    {"QualifiedPastTheUsersRecord",
     head + "           05  ORD-LINE PIC X OCCURS 5 DEPENDING ORD-COUNT OF\n"
            "               ORDER-RECORD IN ORDER-FILE.\n",
     {},
     "Error: copylib ORDREC line 6: DEPENDING ON ORD-COUNT is qualified past ORDER-RECORD, which "
     "the generated record stands for"},
    {"ThruOutsideTheLayout",
     head + "       66  ORD-ALL RENAMES ORD-NUMBER THRU WS-END.\n",
     {},
     "Error: copylib ORDREC line 5: THRU WS-END: not an item of the record layout, and the "
     "generated program has no other"},
    {"FirstRecordInACopiedCopylib",
     "           COPY ORDER.\n",
     {{"ORDER", head}},
     "Error: copylib ORDREC line 1: the first record's 01 entry is in a copylib that a COPY "
     "statement copies; give that copylib as the record layout copylib"},
};

class LayoutScanRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LayoutScanRefusal, StopsWithTheLineToFix) {
  const Scan found = scan(GetParam().layout, {}, GetParam().copied);
  EXPECT_EQ(found.stop_status, 8);
  EXPECT_EQ(found.stop_message, testing::framed({GetParam().message}));
}

INSTANTIATE_TEST_SUITE_P(Lenient, LayoutScanRefusal, ::testing::ValuesIn(scan_refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The entries followed word by word: before the first record, its 01 entry
// up to its period, and after; the level of the entry after it.
TEST(LayoutEntries, FollowsTheFirstRecordsEntry) {
  struct Case {
    const char* words;  // one space apart; "." a separator period
    std::string parts;  // b: before the first record, f: its entry, a: after
    std::string first_record;
    int next_level;
  };
  const Case cases[] = {
      {"01 R . 05 A PIC X .", "fffaaaaa", "R", 5},
      {"1 R . 10 A PIC X .", "fffaaaaa", "R", 10},
      // A 01 that does not begin an entry (a VALUE 01) is no record.
      {"77 W PIC 99 VALUE 01 . 01 R PIC X .", "bbbbbbbfffff", "R", 0},
      {"01 R PIC X . 01 S .", "fffffaaa", "R", 1},
      {"05 A PIC X .", "bbbbb", "", 0},
  };
  for (const Case& c : cases) {
    LayoutEntries entries;
    std::string parts;
    std::istringstream words(c.words);
    for (std::string text; words >> text;) {
      SourceWord word;
      word.text = text;
      const LayoutEntries::Part part = entries.take(word);
      parts += part == LayoutEntries::Part::before_first_record  ? 'b'
               : part == LayoutEntries::Part::first_record_entry ? 'f'
                                                                 : 'a';
    }
    EXPECT_EQ(parts, c.parts) << c.words;
    EXPECT_EQ(entries.first_record_name(), c.first_record) << c.words;
    EXPECT_EQ(entries.next_level(), c.next_level) << c.words;
  }
}

}  // namespace
}  // namespace kestril
