#include "analysis/lenient_record_layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver.hpp"
#include "support/console.hpp"
#include "support/fake_platform.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;
using testing::GeneratedFile;

// A lenient run that writes OUT.COB from the record layout `layout`, keyed
// by ORD-NUMBER; `copied` are further copylibs its COPY statements name.
struct LayoutRun {
  FakePlatform platform;
  int status = -1;
  explicit LayoutRun(const std::string& layout,
                     const std::map<std::string, std::string>& copied = {}) {
    platform.files["ORDSEL"] =
        "           SELECT ORDER-FILE ASSIGN TO ORDFILE\n"
        "               ORGANIZATION INDEXED RECORD KEY ORD-NUMBER.\n";
    platform.files["ORDREC"] = layout;
    for (const auto& [name, content] : copied) platform.files[name] = content;
    status = run_kestril(
        platform, {"--lenient", "LOAD", "o.txt", "o.dat", "ORDSEL", "NOFD", "ORDREC", "OUT.COB"});
  }
  std::vector<std::string> copy(GeneratedFile file) {
    return testing::layout_copy(platform.written["OUT.COB"], file);
  }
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
  ASSERT_EQ(run.status, 0) << run.platform.output;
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
  ASSERT_EQ(run.status, 0) << run.platform.output;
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
  EXPECT_EQ(run.status, 8);
  EXPECT_EQ(run.platform.output, testing::banner() + testing::framed({GetParam().message}));
  EXPECT_TRUE(run.platform.written.empty());
}

INSTANTIATE_TEST_SUITE_P(Lenient, LayoutRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril
