/*
 * Generates COBOL source for one small record layout on a fake platform and checks its text. Each
 * test asks for the source of a DUMP or a LOAD, then looks for chosen whole lines in their order,
 * so unlisted lines may stand between them. The tests share no state but the constant layout, as
 * each call prepares a new run. A change to that layout shifts the field numbers, occurrence
 * counts and record length written out in the expected lines.
 */
#include "generate/field_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/record_fields.hpp"
#include "copylib/search.hpp"
#include "driver.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// The fields cover the cases that need different lines: plain text, a packed number in a repeated
// group, an unsigned number, and an edited item in a group whose occurrences depend on R-COUNT.
// R-COUNT must come before R-NOTE, since COBOL wants the object of DEPENDING ON outside the part
// whose position varies.
const std::string layout =
    "       01  REC.\n"
    "           05  R-ID        PIC X(3).\n"
    "           05  R-TOTAL     OCCURS 2.\n"
    "               10  R-AMOUNT PIC S9(3)V9 COMP-3.\n"
    "           05  R-COUNT     PIC 9.\n"
    "           05  R-NOTE      OCCURS 0 TO 2 DEPENDING ON R-COUNT.\n"
    "               10  R-CODE  PIC XBX.\n";

// The source generated for `mode` with --format=csv, from the analysis of
// the layout above on.
std::string generated(std::string_view mode) {
  testing::PreparedRun prepared(testing::Job{.options = {"--format=csv"},
                                             .mode = std::string(mode),
                                             .seq_path = "t.csv",
                                             .isam_path = "t.dat",
                                             .record = "LAYOUT",
                                             .output_name = "OUT.COB",
                                             .files = {{"LAYOUT", layout}}});
  Run& run = prepared.run;
  testing::FakePlatform& platform = prepared.platform;
  try {
    // The order matters: the copylib member must be located before its fields are analyzed, and
    // the analysis fills run.data.fields before the source is written.
    locate_record_copylib(copylib_access(run));
    analyze_record_fields(copylib_access(run), run.data.fields);
    write_and_hand_off(run);
  } catch (const RunStop& stop) {
    // A stop is recorded as a failure here, with the platform's output, rather than thrown on; the
    // caller still gets a string and goes on to its own checks.
    ADD_FAILURE() << "stopped with " << stop.exit_status << ": " << platform.output;
  }
  return platform.written["OUT.COB"];
}

// Each of `lines` in `source`, in this order.
void expect_in_order(const std::string& source, const std::vector<std::string>& lines) {
  // Offset from which the next line is sought; it only moves forward, which is what enforces the
  // order.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    // The line feeds on both sides make this a match of a whole line, indentation included, not of
    // a part of one.
    const std::size_t found = source.find("\n" + line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n"
                                        << source;
    // Steps past the line feed before the match only, because the one after it must still serve as
    // the leading line feed of an adjacent next line. It also keeps one occurrence from matching
    // twice when a line is listed twice in a row.
    at = found + 1;
  }
}

// One counter numbers fields and groups alike, in layout order: F0001, G0002, F0003 and so on. The
// packed S9(3)V9 becomes four digits with a separate leading sign, unsigned R-COUNT gets a sign
// position too, and XBX becomes three plain characters. The group of 0 to 2 occurrences is held at
// its maximum of 2, so every display record has the same length.
TEST(FieldProgram, TheDisplayRecordMirrorsTheFields) {
  const std::string source = generated("DUMP");
  expect_in_order(source, {
                              "           SELECT SEQ-FILE ASSIGN TO DISPLAY-PATH-NAME",
                              "                  ORGANIZATION IS SEQUENTIAL.",
                              "       01  SEQ-RECORD.",
                              "           02 KX-R OCCURS 128.",
                              "           03 KX-F0001 PIC X(3).",
                              "           03 KX-G0002 OCCURS 2.",
                              "           04 KX-F0003 PIC S9(3)V9(1) SIGN LEADING SEPARATE.",
                              "           03 KX-F0004 PIC S9(1) SIGN LEADING SEPARATE.",
                              "           03 KX-G0005 OCCURS 2.",
                              "           04 KX-F0006 PIC X(3).",
                              "           03 KX-END PIC X.",
                              "       01  ISAM-RECORD.",
                          });
}

TEST(FieldProgram, ADumpTestsAndMovesEachOccurrence) {
  // KX-B is raised before the moves because it is the subscript of the record being filled, from 1
  // on. A packed field can hold bytes that are no number, so each occurrence is tested first; a
  // bad one gets a question mark in its first position, where the sign would stand. The long MOVE
  // is broken before its target, which would run past column 72.
  expect_in_order(generated("DUMP"),
                  {
                      "       400-ENTRY.",
                      "           ADD 1 TO KX-B",
                      "           MOVE R-ID OF ISAM-RECORD TO KX-F0001 (KX-B)",
                      "           PERFORM VARYING KX-I1 FROM 1 BY 1 UNTIL KX-I1 > 2",
                      "               IF R-AMOUNT OF R-TOTAL OF ISAM-RECORD (KX-I1) IS NUMERIC",
                      "                   MOVE R-AMOUNT OF R-TOTAL OF ISAM-RECORD (KX-I1) TO",
                      "                       KX-F0003 (KX-B KX-I1)",
                      "               ELSE",
                      "                   MOVE \"?\" TO KX-F0003 (KX-B KX-I1) (1:1)",
                      "               END-IF",
                      "           END-PERFORM",
                      "           MOVE X\"0A\" TO KX-END (KX-B).",
                  });
}

// A DUMP writes its display file as fixed records, which no setting of the
// runtime for line sequential files changes: whole blocks, then the records
// after the last whole block one at a time.
TEST(FieldProgram, ADumpWritesBlocksThenTheRestOneByOne) {
  // The tail record's 22 characters are 3 for R-ID, 2 times 5 for R-AMOUNT, 2 for R-COUNT, 2 times
  // 3 for R-CODE and 1 for the line feed. With 300 records, two blocks of 128 are written and 44
  // remain in the table for the tail. SEQ-FILE must be closed before SEQ-TAIL extends the same
  // file, and a count that is a multiple of 128 leaves KX-B at zero, so the tail is not opened.
  expect_in_order(generated("DUMP"),
                  {
                      "           SELECT SEQ-FILE ASSIGN TO DISPLAY-PATH-NAME",
                      "                  ORGANIZATION IS SEQUENTIAL.",
                      "           SELECT SEQ-TAIL ASSIGN TO DISPLAY-PATH-NAME",
                      "                  ORGANIZATION IS SEQUENTIAL.",
                      "       FD  SEQ-TAIL.",
                      "       01  SEQ-TAIL-RECORD PIC X(22).",
                      "           OPEN OUTPUT SEQ-FILE.",
                      "           MOVE ZERO TO KX-B.",
                      "           PERFORM 400-TO-DISPLAY.",
                      "           IF KX-B = 128",
                      "               WRITE SEQ-RECORD",
                      "               MOVE ZERO TO KX-B",
                      "           END-IF.",
                      "       100-EOF.",
                      "           CLOSE SEQ-FILE.",
                      "           IF KX-B > 0",
                      "               OPEN EXTEND SEQ-TAIL",
                      "               PERFORM VARYING KX-T FROM 1 BY 1 UNTIL KX-T > KX-B",
                      "                   WRITE SEQ-TAIL-RECORD FROM KX-R (KX-T)",
                      "               END-PERFORM",
                      "               CLOSE SEQ-TAIL",
                      "           END-IF.",
                      "           CLOSE ISAM-FILE.",
                  });
}

TEST(FieldProgram, ALoadReadsBlocksAndClearsTheRecordAtItsLongest) {
  // R-COUNT is set to 2 before the spaces are moved, since the length of ISAM-RECORD depends on
  // it; with a smaller count the last occurrences would keep old bytes. The reference modification
  // (1:) makes R-CODE a plain alphanumeric target. Without it the XBX picture would edit the value
  // again: "A B" would give A, an inserted space, then the value's own space, and lose the B.
  expect_in_order(generated("LOAD"),
                  {
                      "                  ORGANIZATION IS SEQUENTIAL.",
                      "           02 KX-BLOCK-END PIC X.",
                      "           PERFORM VARYING KX-B FROM 1 BY 1",
                      "               IF KX-END (KX-B) = \"Y\"",
                      "                   PERFORM 300-FROM-DISPLAY",
                      "                   WRITE ISAM-RECORD",
                      "       300-ENTRY.",
                      "           MOVE 2 TO R-COUNT OF ISAM-RECORD",
                      "           MOVE SPACES TO ISAM-RECORD.",
                      // An alphanumeric-edited item takes its bytes as they are.
                      "               MOVE KX-F0006 (KX-B KX-I1) TO R-CODE OF R-NOTE OF",
                      "                   ISAM-RECORD (KX-I1) (1:)",
                  });
}

}  // namespace
}  // namespace kestril
