// The examples of the guide "Writing copylibs that KESTRIL reads
// right" (docs/copylib-guide.md), run through the built binary exactly as it shows them.
// The copylibs live in docs/guide/, and the guide quotes each of them whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::banner;
using testing::GeneratedFile;
using testing::key_lines;
using testing::layout_copy;
using testing::run_kestril_binary;
using testing::TempDir;

const std::filesystem::path guide_dir = std::filesystem::path(KESTRIL_SOURCE_DIR) / "docs/guide";

// A directory holding every guide copylib and a small customer file.
void set_up(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(guide_dir)) {
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
  }
  dir.write("customers.txt",
            "204518 Okafor, Chidi\n"
            "117302 Lindqvist, Maja\n"
            "350961 Smith, John\n");
}

const std::string key_indent(18, ' ');

struct SelectCase {
  std::string copylib;
  std::vector<std::string> expected_key_lines;
};

TEST(CopylibGuide, KeyClausesAreTakenUpToTwoSpacesInARow) {
  const SelectCase cases[] = {
      {"select-one-clause-per-line",
       {key_indent + "RECORD KEY IS CUST-ID OF ISAM-FILE",
        key_indent + "ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE",
        key_indent + "WITH DUPLICATES."}},
      // Column-aligned: the clause ends before the spaces, and the key name
      // is lost.
      {"select-aligned",
       {key_indent + "RECORD KEY OF ISAM-FILE",
        key_indent + "ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE",
        key_indent + "WITH DUPLICATES."}},
      // On the key's line, WITH DUPLICATES lands before the qualifier.
      {"select-duplicates-on-key-line",
       {key_indent + "RECORD KEY IS CUST-ID OF ISAM-FILE",
        key_indent + "ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES OF",
        key_indent + "ISAM-FILE."}},
      // "RECORD " is found inside the file name too.
      {"select-record-in-name",
       {key_indent + "RECORD ASSIGN TO CUSTFILE OF ISAM-FILE",
        key_indent + "RECORD KEY IS CUST-ID OF ISAM-FILE."}},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.copylib);
    const TempDir dir;
    set_up(dir);
    const auto outcome =
        run_kestril_binary(dir.path(), {"LOAD", "customers.txt", "customers.dat", c.copylib, "NOFD",
                                        "layout-level-01", "guide.cob"});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out;
    EXPECT_EQ(key_lines(dir.read("guide.cob")), c.expected_key_lines);
  }
}

TEST(CopylibGuide, RecordLevelMustBeWrittenAs01ToBeReplaced) {
  struct LayoutCase {
    std::string copylib;
    std::vector<std::string> expected;
  };
  const std::string items_indent(7 + 11, ' ');
  const LayoutCase cases[] = {
      {"layout-level-01",
       {items_indent + "05  CUST-ID             PIC X(6).",
        items_indent + "05  FILLER              PIC X.",
        items_indent + "05  CUST-NAME           PIC X(30)."}},
      // Level 1 is not recognised: the layout's own record line stays under
      // the generated one.
      {"layout-level-1",
       {std::string(14, ' ') + "1  CUSTOMER-RECORD.",
        items_indent + "05  CUST-ID             PIC X(6).",
        items_indent + "05  FILLER              PIC X.",
        items_indent + "05  CUST-NAME           PIC X(30)."}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.copylib);
    const TempDir dir;
    set_up(dir);
    const auto outcome = run_kestril_binary(
        dir.path(), {"LOAD", "customers.txt", "customers.dat", "select-one-clause-per-line", "NOFD",
                     c.copylib, "guide.cob"});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out;
    EXPECT_EQ(layout_copy(dir.read("guide.cob"), GeneratedFile::seq_file), c.expected);
  }
}

TEST(CopylibGuide, ElevenLineSelectCopylibIsRefused) {
  const TempDir dir;
  set_up(dir);
  const auto outcome = run_kestril_binary(
      dir.path(), {"LOAD", "customers.txt", "customers.dat", "select-eleven-lines", "NOFD",
                   "layout-level-01", "guide.cob"});
  EXPECT_EQ(outcome.exit_status, 8);
  EXPECT_EQ(outcome.out,
            banner() + " \nError: More than +0010 lines in SELECT copylib statement!\n \n");
  EXPECT_FALSE(dir.exists("guide.cob"));
}

// The whole job through the real compiler: only the copylibs the guide
// recommends give a program that compiles and loads the records.
TEST(CopylibGuide, OnlyTheRecommendedCopylibsCompile) {
  struct CompileCase {
    std::string select;
    std::string layout;
    bool compiles;
  };
  const CompileCase cases[] = {
      {"select-one-clause-per-line", "layout-level-01", true},
      {"select-aligned", "layout-level-01", false},
      {"select-duplicates-on-key-line", "layout-level-01", false},
      {"select-record-in-name", "layout-level-01", false},
      {"select-one-clause-per-line", "layout-level-1", false},
  };
  for (const CompileCase& c : cases) {
    SCOPED_TRACE(c.select + " + " + c.layout);
    const TempDir dir;
    set_up(dir);
    const auto outcome = run_kestril_binary(
        dir.path(), {"LOAD", "customers.txt", "customers.dat", c.select, "NOFD", c.layout}, "\n");
    if (c.compiles) {
      EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
      EXPECT_NE(outcome.out.find("0000003 records loaded to customers.dat"), std::string::npos)
          << outcome.out;
    } else {
      EXPECT_EQ(outcome.exit_status, 1);
      EXPECT_NE(outcome.err.find("KESTRILX.COB:"), std::string::npos) << outcome.err;
      EXPECT_NE(outcome.err.find("error:"), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.out.find("records loaded"), std::string::npos) << outcome.out;
    }
  }
}

// The guide shows every guide copylib whole, in a block of its own.
TEST(CopylibGuide, GuideQuotesEachCopylibVerbatim) {
  const std::string readme =
      TempDir::read_file(std::filesystem::path(KESTRIL_SOURCE_DIR) / "docs" / "copylib-guide.md");
  int copylibs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(guide_dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    ++copylibs;
    const std::string block = "```cobol\n" + TempDir::read_file(entry.path()) + "```\n";
    EXPECT_NE(readme.find(block), std::string::npos);
  }
  EXPECT_GT(copylibs, 0);
}

}  // namespace
}  // namespace kestril
