/*
 * Checks the generated source by running the writer on an in-memory platform and comparing the
 * text it leaves there with golden files or with exact lines. Two set-ups feed the tests:
 * Generation starts after the copylibs were read, with tables that a test fills row by row, while
 * GenerationRun goes from copylib texts to the source. In both, a test puts its tables, arguments,
 * files or platform errors in place first, then generates, then inspects the source, the messages
 * and the commands the platform recorded. Many expectations index lines by their place in the
 * template, so a line added to the template shifts them.
 */
#include "generate/program.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/generation.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

std::string testdata(const std::string& name) {
  // Read as binary, so that line ends are compared byte for byte on every system.
  std::ifstream in(std::string(KESTRIL_SOURCE_DIR) + "/src/generate/testdata/" + name,
                   std::ios::binary);
  // ASSERT_TRUE cannot stand in a function that returns a value. A missing file therefore records
  // a failure and yields an empty text, and the comparison after it fails too.
  EXPECT_TRUE(in) << "missing test file " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A last line without a newline is marked, so its missing end shows as a differing line: "A\nB"
// gives "A" and "B<no line end>", while "A\n" gives "A" alone. An empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}

// Compares line by line first, so that a failure names the line.
void expect_same_source(const std::string& actual, const std::string& golden) {
  const auto actual_lines = lines_of(actual);
  const auto golden_lines = lines_of(golden);
  for (std::size_t i = 0; i < std::min(actual_lines.size(), golden_lines.size()); ++i) {
    EXPECT_EQ(actual_lines[i], golden_lines[i]) << "line " << i + 1;
  }
  // The loop stops at the end of the shorter text; surplus lines in the longer one are caught only
  // from here on.
  EXPECT_EQ(actual_lines.size(), golden_lines.size());
  EXPECT_EQ(actual, golden);
}

// A run ready for generation: the fields the earlier phases leave behind.
struct Generation : testing::PreparedRun {
  // The layout text becomes the file LAYOUT, named both as the record option and as the located
  // path, so a test can generate without a search. The tables can still be filled and the files
  // changed until generation is called.
  explicit Generation(std::string_view mode, std::string layout = "")
      : PreparedRun(testing::Job{.mode = std::string(mode),
                                 .record = "LAYOUT",
                                 .output_name = "OUT.COB",
                                 .files = {{"LAYOUT", std::move(layout)}}}) {
    // The search found the layout as named.
    run.copylib.record_layout_path = Field80("LAYOUT");
  }

  // Writes the source and hands it off; the exit status: the return code,
  // or that of the stop that ended the run.
  int generate() {
    // Turns only a RunStop into a status. Tests that call write_and_hand_off directly let a stop
    // leave as an exception, which fails them.
    try {
      write_and_hand_off(run);
      return run.return_code;
    } catch (const RunStop& stop) {
      return stop.exit_status;
    }
  }
};

TEST(GenerateProgram, BlankTablesAndEmptyLayoutGiveTheBareTemplate) {
  Generation generation("LOAD");
  write_and_hand_off(generation.run);
  expect_same_source(generation.source(), testdata("bare.cob"));
  // KESTRILX.COB is the name written when a job gives no output name; this one names OUT.COB. The
  // count looks without adding an entry to the map, as operator[] would.
  EXPECT_FALSE(generation.platform.written.count("KESTRILX.COB"));
}

struct GoldenCase {
  const char* name;
  const char* mode;
  const char* select;
  const char* fd;
  const char* record;
  const char* golden;
};

class GoldenRun : public ::testing::TestWithParam<GoldenCase> {};

// The whole run, from the copylibs to the written source.
TEST_P(GoldenRun, WritesTheGoldenSource) {
  const GoldenCase& c = GetParam();
  testing::GenerationRun generation(c.mode, c.select, c.fd, c.record);
  // Every case gets all five files and picks its own by name, so the unused ones must make no
  // difference.
  for (const char* file : {"worked-select.cpy", "worked-fd.cpy", "worked-layout.cpy",
                           "long-key-select.cpy", "long-key-layout.cpy"}) {
    generation.platform.files[file] = testdata(file);
  }
  EXPECT_EQ(generation.generate(), 0) << generation.platform.output;
  expect_same_source(generation.source(), testdata(c.golden));
  EXPECT_TRUE(generation.platform.commands.empty());
}

// LongKeys names NOFD, which is none of the files loaded above, and must still end with status 0.
INSTANTIATE_TEST_SUITE_P(
    Copylibs, GoldenRun,
    ::testing::Values(GoldenCase{"Worked", "APPEND", "worked-select.cpy", "worked-fd.cpy",
                                 "worked-layout.cpy", "worked.cob"},
                      GoldenCase{"LongKeys", "DUMP", "long-key-select.cpy", "NOFD",
                                 "long-key-layout.cpy", "long-key.cob"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenerateProgram, BlankKeyLinesAnywhereGiveNoLine) {
  Generation generation("DUMP");
  move("RECORD KEY IS A OF ISAM-FILE", table_line(generation.run.tables.key_table, 1));
  // Row 2 stays blank between the two filled rows, and row 3 must land directly under row 1, with
  // no gap.
  move("WITH DUPLICATES.", table_line(generation.run.tables.key_table, 3));
  write_and_hand_off(generation.run);
  const auto lines = lines_of(generation.source());
  EXPECT_EQ(lines[17], "                  RECORD KEY IS A OF ISAM-FILE");
  EXPECT_EQ(lines[18], "                  WITH DUPLICATES.");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines.size(), 120u);
}

// A key clause longer than the 54 columns from column 19 goes on at a space
// on the next line, the spaces between its words as written; a word longer
// than a line is cut where the line ends; the lone period of a SELECT
// without key clauses keeps its place in column 20.
TEST(GenerateProgram, DefaultKeyLinesBreakAtASpaceAndKeepTheirColumns) {
  const std::string indent(18, ' ');
  // Six characters more than the 54 that fit: the name is cut into 54 and 6, and the rest of its
  // clause follows the 6 on the same line.
  const std::string long_name(60, 'N');
  struct Case {
    std::string clause;
    std::vector<std::string> lines;
  };
  // The ALTERNATE clause fills its line exactly: 24 characters up to the name and 30 of the name
  // make 54. The break then falls on the two spaces after it, and neither is carried over.
  const Case cases[] = {
      {" .", {indent + " ."}},
      {"ALTERNATE RECORD KEY IS CUSTOMER-SALES-REGION-DISTRICT  OF ISAM-FILE",
       {indent + "ALTERNATE RECORD KEY IS CUSTOMER-SALES-REGION-DISTRICT",
        indent + "OF ISAM-FILE"}},
      {"RECORD  KEY  IS  A OF ISAM-FILE.", {indent + "RECORD  KEY  IS  A OF ISAM-FILE."}},
      {"RECORD KEY IS " + long_name + " OF ISAM-FILE.",
       {indent + "RECORD KEY IS", indent + long_name.substr(0, 54),
        indent + long_name.substr(54) + " OF ISAM-FILE."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    Generation generation("DUMP");
    move(c.clause, table_line(generation.run.tables.key_table, 1));
    write_and_hand_off(generation.run);
    const auto lines = lines_of(generation.source());
    // Guards the iterators and the index below against running past the end; when it fails, the
    // remaining cases are not run.
    ASSERT_GT(lines.size(), 18 + c.lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.begin() + 17 +
                                           static_cast<std::ptrdiff_t>(c.lines.size())),
              c.lines);
    EXPECT_EQ(lines[17 + c.lines.size()], "");
  }
}

TEST(GenerateProgram, FdTextPastColumn72StaysOnItsLineOnly) {
  Generation generation("LOAD");
  // Offset n of the row lands in column n + 8, so offset 4 stands in column 12.
  std::string fd_line(120, ' ');
  fd_line.replace(4, 9, "BLOCK 0 C");
  fd_line.replace(70, 4, "WIDE");    // characters 71-74: columns 78-81
  fd_line.replace(115, 5, "LOST!");  // characters 116-120: beyond column 120
  move(fd_line, table_line(generation.run.tables.fd_table, 2));
  write_and_hand_off(generation.run);
  const auto lines = lines_of(generation.source());
  // 11 spaces and 9 characters end in column 20, and 57 more spaces reach column 77, so WIDE
  // starts in 78. Trailing spaces are not written.
  const std::string expected = std::string(11, ' ') + "BLOCK 0 C" + std::string(57, ' ') + "WIDE";
  EXPECT_EQ(lines[22], expected);
  EXPECT_EQ(lines[23], "           .");
  // The same row again: the FD lines are written once for SEQ-FILE and once for ISAM-FILE.
  EXPECT_EQ(lines[27], expected);
  EXPECT_EQ(lines[28], "           .");
  // FD lines do not choose the free-format command.
  EXPECT_EQ(generation.run.output.free_format_flag, ' ');
}

TEST(CopyRecordLayout, LinePastColumn72SetsFreeFormat) {
  struct Case {
    const char* name;
    std::string layout_line;
    char flag;
  };
  // Character n lands in column n + 7: 65 characters end in column 72, the Y as character 66
  // stands in 73, and after 113 spaces LOST would begin in 121, where it is cut and leaves the
  // flag blank.
  const Case cases[] = {
      {"within column 72", std::string(65, 'X'), ' '},
      {"character 66 reaches column 73", std::string(65, ' ') + "Y", 'Y'},
      {"only characters 114-120 are lost", std::string(113, ' ') + "LOST", ' '},
  };
  for (const Case& c : cases) {
    Generation generation("LOAD", "       01  REC.\n" + c.layout_line + "\n");
    write_and_hand_off(generation.run);
    EXPECT_EQ(generation.run.output.free_format_flag, c.flag) << c.name;
    EXPECT_EQ(generation.source().find("LOST"), std::string::npos) << c.name;
  }
}

TEST(CopyRecordLayout, BothCopiesDropOnlyTheFirst01Line) {
  Generation generation("LOAD",
                        "      * layout\n"
                        "       01  CUST-REC.\n"
                        "           05  CUST-ID PIC X(6).\n"
                        "       01  OTHER-REC PIC X(6).\n");
  write_and_hand_off(generation.run);
  // Each kept line moves seven columns right, the comment line included, and an empty line closes
  // the copy.
  const std::string copy =
      "             * layout\n"
      "                  05  CUST-ID PIC X(6).\n"
      "              01  OTHER-REC PIC X(6).\n"
      "\n";
  const std::string source = generation.source();
  // Searching with the 01 line before and the line after ties each copy to its own record and
  // leaves no room for extra lines.
  EXPECT_NE(source.find("       01  SEQ-RECORD.\n" + copy + "       FD  ISAM-FILE\n"),
            std::string::npos);
  EXPECT_NE(source.find("       01  ISAM-RECORD.\n" + copy + "       WORKING-STORAGE SECTION.\n"),
            std::string::npos);
}

TEST(CopyRecordLayout, LayoutGoneSinceItWasLocatedStopsTheRun) {
  Generation generation("LOAD");
  generation.platform.files.erase("LAYOUT");
  EXPECT_EQ(generation.generate(), 8);
  EXPECT_EQ(generation.platform.output, " \nError: copylib file not found! LAYOUT" +
                                            std::string(74, ' ') + "\nFILE-STATUS-CODE=35\n \n");
  const std::string source = generation.source();
  // The layout is opened only when its first copy is due, so the lines before it are already
  // written and the source ends at that 01 line.
  EXPECT_TRUE(source.ends_with("       01  SEQ-RECORD.\n")) << source;
}

TEST(GenerateProgram, RefusesToWriteOverTheRecordLayoutCopylib) {
  Generation generation("LOAD", "       01  REC PIC X.\n");
  move("LAYOUT", generation.run.args.arg_output_name.span());
  EXPECT_EQ(generation.generate(), 8);
  EXPECT_EQ(generation.platform.output,
            " \nError: output file is the record layout copylib! LAYOUT" + std::string(74, ' ') +
                "\n \n");
  // The refusal must come before the output is opened, since opening it would already overwrite
  // the user's copylib.
  EXPECT_TRUE(generation.platform.written.empty());
  EXPECT_EQ(generation.platform.files["LAYOUT"], "       01  REC PIC X.\n");
}

TEST(GenerateProgram, OutputFailureIsReportedOnStandardError) {
  struct Case {
    const char* name;
    bool fail_open;
    int error;
    std::string report;
  };
  // With fail_open the error meets the opening of OUT.COB, otherwise a write after it opened. A
  // missing directory gives status 30, unlike the 35 of a missing copylib.
  const Case cases[] = {
      {"open refused", true, EACCES,
       "kestril: file error on COBOL-FILE (OUT.COB): status 37, Permission denied\n"},
      {"missing directory", true, ENOENT,
       "kestril: file error on COBOL-FILE (OUT.COB): status 30, No such file or directory\n"},
      {"full device", false, ENOSPC,
       "kestril: file error on COBOL-FILE (OUT.COB): status 34, No space left on device\n"},
  };
  for (const Case& c : cases) {
    Generation generation("LOAD");
    if (c.fail_open) {
      generation.platform.open_errors["OUT.COB"] = c.error;
    } else {
      generation.platform.output_write_error = c.error;
    }
    try {
      write_and_hand_off(generation.run);
      // Without this, a run that did not stop would skip the status check in the handler.
      ADD_FAILURE() << c.name << ": the run went on";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.exit_status, file_error_status) << c.name;
    }
    EXPECT_EQ(generation.platform.error_output, c.report) << c.name;
    EXPECT_EQ(generation.platform.output, "") << c.name;
    EXPECT_TRUE(generation.platform.commands.empty()) << c.name;
  }
}

}  // namespace
}  // namespace kestril
