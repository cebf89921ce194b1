/*
 * Holds the generated COBOL program as a constant table and checks at compile time that its rows
 * are in sequence. One program text serves every run mode: row 35 sets LOAD-OR-DUMP, row 56 sends
 * DUMP to its own routine, and other values fall through to the load loop, where APPEND differs
 * only in how the indexed file is opened. Insertion point rows carry no text, just a mark and a
 * column, and stand where lines that depend on the copylibs go. The FD lines and the layout have
 * two points each because each of the two files has its own FD and record.
 */
#include "generate/template.hpp"

#include <iterator>

namespace kestril {
namespace {

// Each row begins with the number of the generated line it makes, or the
// mark of the insertion point it stands for.
constexpr TemplateLine lines[] = {
    {1, Made::fixed, 8, "IDENTIFICATION DIVISION."},
    {2, Made::fixed, 8, "PROGRAM-ID.    KESTRILX."},
    {3, Made::fixed, 8, author_line},
    {4, Made::fixed, 8, "*>DATE-WRITTEN.  Jan 05, 2020."},
    {5, Made::fixed, 8, "*>LAST-REVISION. Jan 07, 2020."},
    {6, Made::blank, 0, ""},
    {7, Made::fixed, 8, notice_line},
    {8, Made::blank, 0, ""},
    {9, Made::fixed, 8, "ENVIRONMENT DIVISION."},
    {10, Made::fixed, 8, "INPUT-OUTPUT SECTION."},
    {11, Made::fixed, 8, "FILE-CONTROL."},
    {12, Made::fixed, 12, "SELECT SEQ-FILE ASSIGN TO SEQ-PATH-NAME"},
    {13, Made::fixed, 19, "ORGANIZATION IS LINE SEQUENTIAL."},
    {14, Made::blank, 0, ""},
    {15, Made::fixed, 12, "SELECT ISAM-FILE ASSIGN TO ISAM-PATH-NAME"},
    {16, Made::fixed, 19, "ORGANIZATION IS INDEXED"},
    {17, Made::fixed, 19, "ACCESS MODE IS DYNAMIC"},
    {insertion_point("K"), Made::key_lines, 19, ""},
    {18, Made::blank, 0, ""},
    {19, Made::fixed, 8, "DATA DIVISION."},
    {20, Made::fixed, 8, "FILE SECTION."},
    {21, Made::blank, 0, ""},
    {22, Made::fixed, 8, "FD  SEQ-FILE"},
    {insertion_point("F1"), Made::fd_lines, 8, ""},
    {23, Made::fd_end, 12, "."},
    {24, Made::fixed, 8, "01  SEQ-RECORD."},
    {insertion_point("L1"), Made::record_layout, 8, ""},
    {25, Made::fixed, 8, "FD  ISAM-FILE"},
    {insertion_point("F2"), Made::fd_lines, 8, ""},
    {26, Made::fd_end, 12, "."},
    {27, Made::fixed, 8, "01  ISAM-RECORD."},
    {insertion_point("L2"), Made::record_layout, 8, ""},
    {28, Made::fixed, 8, "WORKING-STORAGE SECTION."},
    {29, Made::fixed, 8, "01  REPLY          PIC X."},
    {30, Made::fixed, 8, "01   SEQ-PATH-NAME PIC X(80) value \"SEQ_PATH_NAME\"."},
    {31, Made::fixed, 8, "01  ISAM-PATH-NAME PIC X(80) value \"ISAM_PATH_NAME\"."},
    {32, Made::fixed, 8, "01  RECORDS-ADDED  PIC 9(7)  VALUE ZERO."},
    {33, Made::fixed, 8, "01  RECORDS-READ   PIC 9(7)  VALUE ZERO."},
    {34, Made::fixed, 8, "01  SEQ-FILE-EOF   PIC X     VALUE ZERO."},
    {35, Made::run_mode, 8, "01  LOAD-OR-DUMP   PIC X(08) VALUE \""},
    {36, Made::blank, 0, ""},
    {37, Made::fixed, 8, "PROCEDURE DIVISION."},
    {38, Made::fixed, 8, "000-MAINLINE SECTION."},
    {39, Made::fixed, 8, "000-ENTRY."},
    {40, Made::fixed, 12, "MOVE ZERO TO  RETURN-CODE."},
    {41, Made::blank, 0, ""},
    {42, Made::fixed, 12, "ACCEPT  SEQ-PATH-NAME FROM ENVIRONMENT \"SEQ_PATH_NAME\""},
    {43, Made::fixed, 16, "ON EXCEPTION DISPLAY \" \""},
    {44, Made::fixed, 16, "DISPLAY \"Environment variable SEQ_PATH_NAME missing!\""},
    {45, Made::fixed, 16, "DISPLAY \" \""},
    {46, Made::fixed, 16, "MOVE 8 TO RETURN-CODE"},
    {47, Made::fixed, 16, "STOP RUN."},
    {48, Made::blank, 0, ""},
    {49, Made::fixed, 12, "ACCEPT ISAM-PATH-NAME FROM ENVIRONMENT \"ISAM_PATH_NAME\""},
    {50, Made::fixed, 16, "ON EXCEPTION DISPLAY \" \""},
    {51, Made::fixed, 16, "DISPLAY \"Environment variable ISAM_PATH_NAME missing!\""},
    {52, Made::fixed, 16, "DISPLAY \" \""},
    {53, Made::fixed, 16, "MOVE 8 TO RETURN-CODE"},
    {54, Made::fixed, 16, "STOP RUN."},
    {55, Made::blank, 0, ""},
    {56, Made::fixed, 12, "IF  LOAD-OR-DUMP = \"DUMP\""},
    {57, Made::fixed, 16, "PERFORM 100-DUMP-ROUTINE"},
    {58, Made::fixed, 16, "PERFORM 200-PRESS-ANY-KEY"},
    {59, Made::fixed, 16, "STOP RUN"},
    {60, Made::fixed, 12, "END-IF."},
    {61, Made::blank, 0, ""},
    {62, Made::fixed, 8, "*> LOAD and APPEND procedure"},
    {63, Made::blank, 0, ""},
    {64, Made::fixed, 12, "OPEN INPUT SEQ-FILE."},
    {65, Made::blank, 0, ""},
    {66, Made::fixed, 12, "IF  LOAD-OR-DUMP = \"APPEND\""},
    // APPEND adds records to the existing indexed file: with dynamic access
    // that takes OPEN I-O (an OPEN EXTEND file refuses every WRITE).
    {67, Made::fixed, 16, "OPEN I-O ISAM-FILE"},
    {68, Made::fixed, 12, "ELSE"},
    {69, Made::fixed, 16, "OPEN OUTPUT ISAM-FILE"},
    {70, Made::fixed, 12, "END-IF."},
    {71, Made::blank, 0, ""},
    {72, Made::fixed, 8, "000-LOOP."},
    {73, Made::fixed, 12, "READ SEQ-FILE RECORD"},
    {74, Made::fixed, 17, "AT END GO TO 000-EOF"},
    {75, Made::fixed, 12, "END-READ."},
    {76, Made::blank, 0, ""},
    {77, Made::fixed, 12, "IF  SEQ-RECORD = SPACES OR LOW-VALUES"},
    {78, Made::fixed, 16, "GO TO 000-LOOP."},
    {79, Made::blank, 0, ""},
    {80, Made::fixed, 12, "WRITE ISAM-RECORD FROM SEQ-RECORD."},
    {81, Made::fixed, 12, "ADD 1 TO  RECORDS-ADDED."},
    {82, Made::fixed, 12, "GO TO 000-LOOP."},
    {83, Made::blank, 0, ""},
    {84, Made::fixed, 8, "000-EOF."},
    {85, Made::fixed, 12, "DISPLAY RECORDS-ADDED \" records loaded to \"ISAM-PATH-NAME."},
    {86, Made::fixed, 12, "DISPLAY \" \"."},
    {87, Made::fixed, 12, "CLOSE SEQ-FILE, ISAM-FILE."},
    {88, Made::fixed, 12, "PERFORM 200-PRESS-ANY-KEY"},
    {89, Made::fixed, 12, "STOP RUN."},
    {90, Made::blank, 0, ""},
    {91, Made::fixed, 8, "100-DUMP-ROUTINE SECTION."},
    {92, Made::fixed, 8, "100-ENTRY."},
    // The indexed file is opened before the text file is created, so that a
    // DUMP whose indexed file does not open leaves the text file untouched.
    {93, Made::fixed, 12, "OPEN INPUT ISAM-FILE."},
    {94, Made::fixed, 12, "MOVE ZERO TO RECORDS-READ."},
    {95, Made::fixed, 12, "OPEN OUTPUT SEQ-FILE."},
    {96, Made::fixed, 8, "100-LOOP."},
    {97, Made::fixed, 12, "MOVE SPACES TO SEQ-RECORD, ISAM-RECORD."},
    {98, Made::fixed, 12, "READ ISAM-FILE"},
    {99, Made::fixed, 17, "AT END GO TO 100-EOF"},
    {100, Made::fixed, 12, "END-READ"},
    {101, Made::blank, 0, ""},
    {102, Made::fixed, 12, "ADD  1  TO  RECORDS-READ."},
    {103, Made::fixed, 12, "WRITE SEQ-RECORD FROM ISAM-RECORD"},
    {104, Made::fixed, 12, "GO TO 100-LOOP."},
    {105, Made::blank, 0, ""},
    {106, Made::fixed, 8, "100-EOF."},
    {107, Made::fixed, 12, "DISPLAY RECORDS-READ \" records written to \"SEQ-PATH-NAME"},
    {108, Made::fixed, 12, "DISPLAY \" \"."},
    {109, Made::fixed, 12, "CLOSE SEQ-FILE, ISAM-FILE."},
    {110, Made::fixed, 12, "PERFORM 200-PRESS-ANY-KEY"},
    {111, Made::fixed, 12, "STOP RUN."},
    {112, Made::blank, 0, ""},
    {113, Made::fixed, 8, "200-PRESS-ANY-KEY SECTION."},
    {114, Made::fixed, 8, "200-ENTRY."},
    {115, Made::fixed, 12, "DISPLAY 'Press any key to continue'."},
    {116, Made::fixed, 12, "ACCEPT REPLY."},
};

// The numbered rows run 1, 2, ... 116 in file order, and each insertion
// point stands right after the numbered line the template puts it after.
struct InsertionPlace {
  std::string_view mark;
  int after_line;
};
constexpr InsertionPlace insertion_places[] = {
    {"K", 17}, {"F1", 22}, {"L1", 24}, {"F2", 25}, {"L2", 27}};

// Walks the table once with two cursors, the last line number seen and the next expected insertion
// point. A gap, repeat or swap among the numbers, or a missing, extra or misplaced point, gives
// false. Column, kind and text are not looked at, so a change to those is outside what it vouches
// for.
constexpr bool rows_in_order() {
  int last_line = 0;
  std::size_t next_place = 0;
  for (const TemplateLine& line : lines) {
    if (line.row.line == 0) {
      // A sixth point would have no entry to compare with; leaving here also keeps the index below
      // within the array.
      if (next_place == std::size(insertion_places)) return false;
      const InsertionPlace& place = insertion_places[next_place++];
      // At L1 both halves must hold: the mark is L1 and the last number seen is 24. A point does
      // not advance last_line, so after F2 at 25 the next numbered row must still be 26.
      if (line.row.mark != place.mark || last_line != place.after_line) return false;
    } else if (line.row.line != ++last_line) {
      return false;
    }
  }
  return last_line == template_line_count && next_place == std::size(insertion_places);
}
// Makes the order a build condition, so adding or removing a line means updating the later row
// numbers, template_line_count and insertion_places together.
static_assert(rows_in_order(), "template rows out of order");

}  // namespace

// The span views the constant table, which lives as long as the program, so callers may keep it;
// its size is 121, the numbered rows plus the five points.
std::span<const TemplateLine> program_template() { return lines; }

}  // namespace kestril
