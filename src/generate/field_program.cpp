#include "generate/field_program.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "generate/writer.hpp"
#include "guard/field_exchange.hpp"

namespace kestril {
namespace {

// The template, one row per generated line; rows of kind Made::fields stand
// for the lines made from the fields, named by their text.
constexpr TemplateLine lines[] = {
    {1, Made::fixed, 8, "IDENTIFICATION DIVISION."},
    {2, Made::fixed, 8, "PROGRAM-ID.    KESTRILX."},
    {3, Made::fixed, 8, author_line},
    {4, Made::blank, 0, ""},
    {5, Made::fixed, 8, notice_line},
    {6, Made::fixed, 8, "*> Each field moves between the record and its display form."},
    {7, Made::blank, 0, ""},
    {8, Made::fixed, 8, "ENVIRONMENT DIVISION."},
    {9, Made::fixed, 8, "INPUT-OUTPUT SECTION."},
    {10, Made::fixed, 8, "FILE-CONTROL."},
    {11, Made::fixed, 12, "SELECT SEQ-FILE ASSIGN TO DISPLAY-PATH-NAME"},
    {12, Made::fields, 19, "display organization"},
    {insertion_point("T"), Made::fields, 12, "tail select"},
    {13, Made::blank, 0, ""},
    {14, Made::fixed, 12, "SELECT ISAM-FILE ASSIGN TO ISAM-PATH-NAME"},
    {15, Made::fixed, 19, "ORGANIZATION IS INDEXED"},
    {16, Made::fixed, 19, "ACCESS MODE IS DYNAMIC"},
    {insertion_point("K"), Made::key_lines, 19, ""},
    {17, Made::blank, 0, ""},
    {18, Made::fixed, 8, "DATA DIVISION."},
    {19, Made::fixed, 8, "FILE SECTION."},
    {20, Made::blank, 0, ""},
    {21, Made::fixed, 8, "FD  SEQ-FILE."},
    {22, Made::fixed, 8, "01  SEQ-RECORD."},
    {insertion_point("D"), Made::fields, 12, "display record"},
    {insertion_point("T"), Made::fields, 8, "tail record"},
    {23, Made::blank, 0, ""},
    {24, Made::fixed, 8, "FD  ISAM-FILE"},
    {insertion_point("F"), Made::fd_lines, 8, ""},
    {25, Made::fd_end, 12, "."},
    {26, Made::fixed, 8, "01  ISAM-RECORD."},
    {insertion_point("L"), Made::record_layout, 8, ""},
    {27, Made::fixed, 8, "WORKING-STORAGE SECTION."},
    {28, Made::fixed, 8, "01  REPLY          PIC X."},
    {29, Made::fixed, 8, "01  SEQ-PATH-NAME  PIC X(80)."},
    {30, Made::fixed, 8, "01  ISAM-PATH-NAME PIC X(80)."},
    {31, Made::fixed, 8, "01  DISPLAY-PATH-NAME PIC X(4096)."},
    {32, Made::fixed, 8, "01  RECORDS-ADDED  PIC 9(7)  VALUE ZERO."},
    {33, Made::fixed, 8, "01  RECORDS-READ   PIC 9(7)  VALUE ZERO."},
    // Where the record has no field: the runs of such bytes, found once, and
    // the bytes of the fields at the first look. 65535 bytes is the longest
    // record the compiler takes for an indexed file, which has at most half
    // as many runs.
    {insertion_point("A"), Made::fixed, 8, "01  KX-LENGTH    PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-LONGEST   PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-AT        PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-G         PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-SIZE      PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-IN-GAP    PIC X."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-GAP-COUNT PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-GAPS."},
    {insertion_point("A"), Made::fixed, 12, "02  KX-GAP OCCURS 32768."},
    {insertion_point("A"), Made::fixed, 16, "03  KX-GAP-AT   PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 16, "03  KX-GAP-END  PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 16, "03  KX-GAP-SIZE PIC 9(9) COMP-5."},
    {insertion_point("A"), Made::fixed, 8, "01  KX-FIELD-BYTES PIC X(65535)."},
    // The record as it was read, while its fields are moved back into it.
    {insertion_point("A"), Made::fixed, 8, "01  KX-READ-BYTES PIC X(65535)."},
    {insertion_point("I"), Made::fields, 8, "subscripts"},
    {34, Made::run_mode, 8, "01  LOAD-OR-DUMP   PIC X(08) VALUE \""},
    {35, Made::blank, 0, ""},
    {36, Made::fixed, 8, "PROCEDURE DIVISION."},
    {37, Made::fixed, 8, "000-MAINLINE SECTION."},
    {38, Made::fixed, 8, "000-ENTRY."},
    {39, Made::fixed, 12, "MOVE ZERO TO  RETURN-CODE."},
    {40, Made::blank, 0, ""},
    {41, Made::fixed, 12, "ACCEPT  SEQ-PATH-NAME FROM ENVIRONMENT \"SEQ_PATH_NAME\""},
    {42, Made::fixed, 16, "ON EXCEPTION DISPLAY \" \""},
    {43, Made::fixed, 16, "DISPLAY \"Environment variable SEQ_PATH_NAME missing!\""},
    {44, Made::fixed, 16, "DISPLAY \" \""},
    {45, Made::fixed, 16, "MOVE 8 TO RETURN-CODE"},
    {46, Made::fixed, 16, "STOP RUN."},
    {47, Made::blank, 0, ""},
    {48, Made::fixed, 12, "ACCEPT ISAM-PATH-NAME FROM ENVIRONMENT \"ISAM_PATH_NAME\""},
    {49, Made::fixed, 16, "ON EXCEPTION DISPLAY \" \""},
    {50, Made::fixed, 16, "DISPLAY \"Environment variable ISAM_PATH_NAME missing!\""},
    {51, Made::fixed, 16, "DISPLAY \" \""},
    {52, Made::fixed, 16, "MOVE 8 TO RETURN-CODE"},
    {53, Made::fixed, 16, "STOP RUN."},
    {54, Made::blank, 0, ""},
    {55, Made::fixed, 12, "ACCEPT DISPLAY-PATH-NAME"},
    {56, Made::fixed, 16, "FROM ENVIRONMENT \"DISPLAY_PATH_NAME\""},
    {57, Made::fixed, 16, "ON EXCEPTION DISPLAY \" \""},
    {58, Made::fixed, 16, "DISPLAY \"Environment variable DISPLAY_PATH_NAME missing!\""},
    {59, Made::fixed, 16, "DISPLAY \" \""},
    {60, Made::fixed, 16, "MOVE 8 TO RETURN-CODE"},
    {61, Made::fixed, 16, "STOP RUN."},
    {62, Made::blank, 0, ""},
    {63, Made::fixed, 12, "IF  LOAD-OR-DUMP = \"DUMP\""},
    {64, Made::fixed, 16, "PERFORM 100-DUMP-ROUTINE"},
    {65, Made::fixed, 16, "PERFORM 200-PRESS-ANY-KEY"},
    {66, Made::fixed, 16, "STOP RUN"},
    {67, Made::fixed, 12, "END-IF."},
    {68, Made::blank, 0, ""},
    {69, Made::fixed, 8, "*> LOAD and APPEND procedure"},
    {70, Made::blank, 0, ""},
    {71, Made::fixed, 12, "OPEN INPUT SEQ-FILE."},
    {72, Made::blank, 0, ""},
    {73, Made::fixed, 12, "IF  LOAD-OR-DUMP = \"APPEND\""},
    {74, Made::fixed, 16, "OPEN I-O ISAM-FILE"},
    {75, Made::fixed, 12, "ELSE"},
    {76, Made::fixed, 16, "OPEN OUTPUT ISAM-FILE"},
    {77, Made::fixed, 12, "END-IF."},
    {78, Made::blank, 0, ""},
    {79, Made::fixed, 8, "000-LOOP."},
    {80, Made::fixed, 12, "READ SEQ-FILE RECORD"},
    {81, Made::fixed, 17, "AT END GO TO 000-EOF"},
    {82, Made::fixed, 12, "END-READ."},
    {83, Made::blank, 0, ""},
    {84, Made::fixed, 8, "*> Each display record of the block read that is one: \"Y\"."},
    {85, Made::fixed, 12, "PERFORM VARYING KX-B FROM 1 BY 1"},
    {86, Made::fields, 20, "block records"},
    {87, Made::fixed, 16, "IF KX-END (KX-B) = \"Y\""},
    {88, Made::fixed, 20, "PERFORM 300-FROM-DISPLAY"},
    {89, Made::fixed, 20, "WRITE ISAM-RECORD"},
    {90, Made::fixed, 20, "ADD 1 TO  RECORDS-ADDED"},
    {91, Made::fixed, 16, "END-IF"},
    {92, Made::fixed, 12, "END-PERFORM."},
    {93, Made::fixed, 12, "GO TO 000-LOOP."},
    {94, Made::blank, 0, ""},
    {95, Made::fixed, 8, "000-EOF."},
    {96, Made::fixed, 12, "DISPLAY RECORDS-ADDED \" records loaded to \"ISAM-PATH-NAME."},
    {97, Made::fixed, 12, "DISPLAY \" \"."},
    {98, Made::fixed, 12, "CLOSE SEQ-FILE, ISAM-FILE."},
    {99, Made::fixed, 12, "PERFORM 200-PRESS-ANY-KEY"},
    {100, Made::fixed, 12, "STOP RUN."},
    {101, Made::blank, 0, ""},
    {102, Made::fixed, 8, "100-DUMP-ROUTINE SECTION."},
    {103, Made::fixed, 8, "100-ENTRY."},
    {104, Made::fixed, 12, "OPEN INPUT ISAM-FILE."},
    {105, Made::fixed, 12, "MOVE ZERO TO RECORDS-READ."},
    {106, Made::fixed, 12, "OPEN OUTPUT SEQ-FILE."},
    {insertion_point("B"), Made::fixed, 12, "MOVE ZERO TO KX-B."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM 500-FIND-GAPS."},
    {107, Made::fixed, 8, "100-LOOP."},
    {insertion_point("A"), Made::fields, 12, "clear before read"},
    {108, Made::fixed, 12, "READ ISAM-FILE NEXT RECORD"},
    {109, Made::fixed, 17, "AT END GO TO 100-EOF"},
    {110, Made::fixed, 12, "END-READ"},
    {111, Made::blank, 0, ""},
    {112, Made::fixed, 12, "ADD  1  TO  RECORDS-READ."},
    {113, Made::fixed, 12, "PERFORM 400-TO-DISPLAY."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM 510-CHECK-GAPS."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM 520-CHECK-FIELDS."},
    {114, Made::fields, 12, "block write"},
    {115, Made::fixed, 12, "GO TO 100-LOOP."},
    {116, Made::blank, 0, ""},
    {117, Made::fixed, 8, "100-EOF."},
    {insertion_point("T"), Made::fields, 12, "tail write"},
    {118, Made::fixed, 12, "DISPLAY RECORDS-READ \" records written to \"SEQ-PATH-NAME"},
    {119, Made::fixed, 12, "DISPLAY \" \"."},
    {120, Made::fixed, 12, "CLOSE ISAM-FILE."},
    {121, Made::fixed, 12, "PERFORM 200-PRESS-ANY-KEY"},
    {122, Made::fixed, 12, "STOP RUN."},
    {123, Made::blank, 0, ""},
    {124, Made::fixed, 8, "200-PRESS-ANY-KEY SECTION."},
    {125, Made::fixed, 8, "200-ENTRY."},
    {126, Made::fixed, 12, "DISPLAY 'Press any key to continue'."},
    {127, Made::fixed, 12, "ACCEPT REPLY."},
    {128, Made::blank, 0, ""},
    {129, Made::fixed, 8, "*> The display record into the record: a table DEPENDING ON"},
    {130, Made::fixed, 8, "*> a count is at its longest while the record is cleared."},
    {131, Made::fixed, 8, "300-FROM-DISPLAY SECTION."},
    {132, Made::fixed, 8, "300-ENTRY."},
    {insertion_point("R"), Made::fields, 12, "clear"},
    {insertion_point("R"), Made::fixed, 8, "300-FIELDS."},
    {insertion_point("R"), Made::fields, 12, "from display"},
    {133, Made::blank, 0, ""},
    {134, Made::fixed, 8, "*> The record into the display record: a number whose bytes"},
    {135, Made::fixed, 8, "*> are not one gets \"?\" for its sign, which kestril reports."},
    {136, Made::fixed, 8, "400-TO-DISPLAY SECTION."},
    {137, Made::fixed, 8, "400-ENTRY."},
    {insertion_point("W"), Made::fields, 12, "to display"},
    {insertion_point("A"), Made::blank, 0, ""},
    {insertion_point("A"), Made::fixed, 8, "*> The runs of bytes where the record has no field, which a LOAD"},
    {insertion_point("A"), Made::fixed, 8, "*> fills with spaces: those that the fields moved into the record"},
    {insertion_point("A"), Made::fixed, 8, "*> leave as they were, low-values once and high-values once."},
    {insertion_point("A"), Made::fixed, 8, "500-FIND-GAPS SECTION."},
    {insertion_point("A"), Made::fixed, 8, "500-ENTRY."},
    {insertion_point("A"), Made::fields, 12, "counts at most"},
    {insertion_point("A"), Made::fixed, 12, "MOVE FUNCTION LENGTH (ISAM-RECORD) TO KX-LONGEST."},
    {insertion_point("A"), Made::fixed, 12, "MOVE 1 TO KX-B."},
    {insertion_point("A"), Made::fixed, 12, "INITIALIZE KX-R (1)."},
    {insertion_point("A"), Made::fixed, 12, "MOVE LOW-VALUES TO ISAM-RECORD (1:KX-LONGEST)."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM 300-FIELDS."},
    {insertion_point("A"), Made::fixed, 12, "MOVE ISAM-RECORD (1:KX-LONGEST) TO KX-FIELD-BYTES."},
    {insertion_point("A"), Made::fixed, 12, "MOVE HIGH-VALUES TO ISAM-RECORD (1:KX-LONGEST)."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM 300-FIELDS."},
    {insertion_point("A"), Made::fixed, 12, "MOVE ZERO TO KX-GAP-COUNT."},
    {insertion_point("A"), Made::fixed, 12, "MOVE \"N\" TO KX-IN-GAP."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM VARYING KX-AT FROM 1 BY 1 UNTIL KX-AT > KX-LONGEST"},
    {insertion_point("A"), Made::fixed, 16, "IF ISAM-RECORD (KX-AT:1) = KX-FIELD-BYTES (KX-AT:1)"},
    {insertion_point("A"), Made::fixed, 20, "MOVE \"N\" TO KX-IN-GAP"},
    {insertion_point("A"), Made::fixed, 16, "ELSE"},
    {insertion_point("A"), Made::fixed, 20, "IF KX-IN-GAP = \"N\""},
    {insertion_point("A"), Made::fixed, 24, "ADD 1 TO KX-GAP-COUNT"},
    {insertion_point("A"), Made::fixed, 24, "MOVE KX-AT TO KX-GAP-AT (KX-GAP-COUNT)"},
    {insertion_point("A"), Made::fixed, 20, "END-IF"},
    {insertion_point("A"), Made::fixed, 20, "MOVE \"Y\" TO KX-IN-GAP"},
    {insertion_point("A"), Made::fixed, 20, "MOVE KX-AT TO KX-GAP-END (KX-GAP-COUNT)"},
    {insertion_point("A"), Made::fixed, 20, "COMPUTE KX-GAP-SIZE (KX-GAP-COUNT) ="},
    {insertion_point("A"), Made::fixed, 24, "KX-AT - KX-GAP-AT (KX-GAP-COUNT) + 1"},
    {insertion_point("A"), Made::fixed, 16, "END-IF"},
    {insertion_point("A"), Made::fixed, 12, "END-PERFORM."},
    {insertion_point("A"), Made::fixed, 12, "MOVE ZERO TO KX-B."},
    {insertion_point("A"), Made::blank, 0, ""},
    {insertion_point("A"), Made::fixed, 8, "*> A record with other bytes than spaces in a run of them, within"},
    {insertion_point("A"), Made::fixed, 8, "*> the length it was read with, gets \"!\" for its end, which"},
    {insertion_point("A"), Made::fixed, 8, "*> kestril reports."},
    {insertion_point("A"), Made::fixed, 8, "510-CHECK-GAPS SECTION."},
    {insertion_point("A"), Made::fixed, 8, "510-ENTRY."},
    {insertion_point("A"), Made::fixed, 12, "MOVE FUNCTION LENGTH (ISAM-RECORD) TO KX-LENGTH."},
    {insertion_point("A"), Made::fixed, 12, "PERFORM VARYING KX-G FROM 1 BY 1 UNTIL KX-G > KX-GAP-COUNT"},
    {insertion_point("A"), Made::fixed, 16, "MOVE KX-GAP-SIZE (KX-G) TO KX-SIZE"},
    {insertion_point("A"), Made::fixed, 16, "IF KX-GAP-END (KX-G) > KX-LENGTH"},
    {insertion_point("A"), Made::fixed, 20, "MOVE ZERO TO KX-SIZE"},
    {insertion_point("A"), Made::fixed, 20, "IF KX-GAP-AT (KX-G) NOT > KX-LENGTH"},
    {insertion_point("A"), Made::fixed, 24, "COMPUTE KX-SIZE ="},
    {insertion_point("A"), Made::fixed, 28, "KX-LENGTH - KX-GAP-AT (KX-G) + 1"},
    {insertion_point("A"), Made::fixed, 20, "END-IF"},
    {insertion_point("A"), Made::fixed, 16, "END-IF"},
    {insertion_point("A"), Made::fixed, 16, "IF KX-SIZE > 0"},
    {insertion_point("A"), Made::fixed, 20, "IF ISAM-RECORD (KX-GAP-AT (KX-G):KX-SIZE)"},
    {insertion_point("A"), Made::fixed, 24, "NOT = SPACES"},
    {insertion_point("A"), Made::fixed, 24, "MOVE \"!\" TO KX-END (KX-B)"},
    {insertion_point("A"), Made::fixed, 20, "END-IF"},
    {insertion_point("A"), Made::fixed, 16, "END-IF"},
    {insertion_point("A"), Made::fixed, 12, "END-PERFORM."},
    {insertion_point("A"), Made::fields, 12, "past the counts"},
    {insertion_point("A"), Made::blank, 0, ""},
    {insertion_point("A"), Made::fixed, 8, "*> A record whose numbers, moved back from their display forms"},
    {insertion_point("A"), Made::fixed, 8, "*> as a LOAD moves them, do not give its bytes again (a negative"},
    {insertion_point("A"), Made::fixed, 8, "*> zero, edited characters that are not the value edited) gets"},
    {insertion_point("A"), Made::fixed, 8, "*> \"~\" for its end, and each such number \"~\" for its sign,"},
    {insertion_point("A"), Made::fixed, 8, "*> which kestril reports. The record is then as read."},
    {insertion_point("A"), Made::fixed, 8, "520-CHECK-FIELDS SECTION."},
    {insertion_point("A"), Made::fixed, 8, "520-ENTRY."},
    {insertion_point("A"), Made::fixed, 12, "IF KX-END (KX-B) = X\"0A\""},
    {insertion_point("A"), Made::fixed, 16, "MOVE ISAM-RECORD (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fixed, 20, "TO KX-READ-BYTES (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fields, 16, "fields back"},
    {insertion_point("A"), Made::fixed, 16, "IF ISAM-RECORD (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fixed, 20, "NOT = KX-READ-BYTES (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fixed, 20, "MOVE \"~\" TO KX-END (KX-B)"},
    {insertion_point("A"), Made::fixed, 20, "MOVE KX-READ-BYTES (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fixed, 24, "TO ISAM-RECORD (1:KX-LENGTH)"},
    {insertion_point("A"), Made::fields, 20, "find fields"},
    {insertion_point("A"), Made::fixed, 16, "END-IF"},
    {insertion_point("A"), Made::fixed, 12, "END-IF."},
};

constexpr int last_text_column = 72;
constexpr int continued_column = 16;

// Writes `words` from `column` on, as many lines as they need within column
// 72; the lines after the first begin in `column` + 4.
void write_words(SourceWriter out, int column, const std::vector<std::string>& words) {
  std::string line;
  int start = column;
  for (const std::string& word : words) {
    if (!line.empty() &&
        start + static_cast<int>(line.size() + 1 + word.size()) - 1 > last_text_column) {
      write_fixed(out, start, line);
      line.clear();
      start = std::max(column + 4, continued_column);
    }
    if (!line.empty()) line.push_back(space);
    line += word;
  }
  if (!line.empty()) write_fixed(out, start, line);
}

std::string numbered(const char* prefix, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%04d", prefix, index + 1);
  return name;
}

// The display record's name for item `index`: KX-F0001 for an elementary
// item, KX-G0001 for a group.
std::string display_name(const FieldList& fields, int index) {
  return numbered(fields.items[index].group ? "KX-G" : "KX-F", index);
}

std::string display_picture(const FieldItem& item) {
  if (!item.number) return "PIC X(" + std::to_string(item.text_length) + ")";
  std::string picture = "PIC S";
  if (item.display_integer > 0) picture += "9(" + std::to_string(item.display_integer) + ")";
  if (item.decimal_positions > 0) picture += "V9(" + std::to_string(item.decimal_positions) + ")";
  return picture;
}

int depth_of(const FieldList& fields, int index) {
  int depth = 0;
  for (int up = index; up >= 0; up = fields.items[up].parent) ++depth;
  return depth;
}

void write_display_items(SourceWriter out, const FieldList& fields, const std::vector<int>& list) {
  for (int index : list) {
    const FieldItem& item = fields.items[index];
    char level[16];
    std::snprintf(level, sizeof level, "%02d", 2 + depth_of(fields, index));
    std::vector<std::string> words = {level, display_name(fields, index)};
    if (item.has_occurs) {
      words.push_back("OCCURS");
      words.push_back(std::to_string(item.occurs));
    }
    if (item.group) {
      words.back() += ".";
      write_words(out, 12, words);
      write_display_items(out, fields, item.children);
      continue;
    }
    words.push_back(display_picture(item));
    if (item.number) {
      words.insert(words.end(), {"SIGN", "LEADING", "SEPARATE"});
    }
    words.back() += ".";
    write_words(out, 12, words);
  }
}

// The subscripts of `index` (one per item with OCCURS from the record down
// to it), as the names of the subscript items.
std::vector<std::string> subscripts_of(const FieldList& fields, int index) {
  int tables = 0;
  for (int up = index; up >= 0; up = fields.items[up].parent) tables += fields.items[up].has_occurs;
  std::vector<std::string> names;
  for (int table = 1; table <= tables; ++table) names.push_back("KX-I" + std::to_string(table));
  return names;
}

// The words that name item `index` in ISAM-RECORD, or in SEQ-RECORD, with
// its subscripts.
std::vector<std::string> reference(const FieldList& fields, int index, bool display) {
  std::vector<std::string> words;
  if (display) {
    words.push_back(display_name(fields, index));
  } else {
    words.push_back(fields.items[index].upper_name);
    for (int up = fields.items[index].parent; up >= 0; up = fields.items[up].parent) {
      words.push_back("OF");
      words.push_back(fields.items[up].upper_name);
    }
    words.push_back("OF");
    words.push_back("ISAM-RECORD");
  }
  std::vector<std::string> subscripts = subscripts_of(fields, index);
  // A display item stands in the display record KX-B of the block.
  if (display) subscripts.insert(subscripts.begin(), "KX-B");
  for (std::size_t i = 0; i < subscripts.size(); ++i) {
    words.push_back((i == 0 ? "(" : "") + subscripts[i] + (i + 1 == subscripts.size() ? ")" : ""));
  }
  return words;
}

std::vector<std::string> joined(std::vector<std::string> words,
                                const std::vector<std::string>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// A negative zero is written as 0, and a LOAD moves +0: the display form
// gets the zero a LOAD moves, so that the record's check of its fields
// moved back sees what a LOAD would write.
void write_negative_zero(SourceWriter out, int column, const FieldItem& item,
                         const std::vector<std::string>& display) {
  if (!item.is_signed) return;
  // Compared as characters, the sign first: no number is compared.
  std::vector<std::string> sign = display;
  sign.back() += " (1:1)";
  std::vector<std::string> digits = display;
  digits.back() += " (2:)";
  write_words(out, column,
              joined(joined({"IF"}, sign), joined({"=", "\"-\"", "AND"}, joined(digits, {"=", "ZEROS"}))));
  write_words(out, column + 4, joined({"MOVE", "ZERO", "TO"}, display));
  write_words(out, column, {"END-IF"});
}

// Which way write_moves moves the fields: into the display record, out of
// it into the record, or, for the check of a record as read, its numbers
// out of it into the record (`back`), and then one at a time, each marked
// "~" where the record's bytes change (`find`). Text and unsigned DISPLAY
// digits come back as they were; binary items are left out, as their bytes
// may hold more than their picture, which a LOAD refuses by value and a
// move would cut off.
enum class Moves { to_display, from_display, back, find };

bool binary(const FieldItem& item) { return item.number && !item.numeric_test && !item.edited; }

// True when a table of the record depends on a count.
bool counted(const FieldList& fields) {
  return std::any_of(fields.items.begin(), fields.items.end(),
                     [](const FieldItem& item) { return item.depending >= 0; });
}

// True when a numeric-edited picture ends in DB, its sign for a negative.
bool debit_sign(const FieldItem& item) {
  std::string picture = item.picture;
  while (!picture.empty() && picture.back() == ' ') picture.pop_back();
  if (picture.size() < 2) return false;
  const std::string end = picture.substr(picture.size() - 2);
  return end == "DB" || end == "db" || end == "Db" || end == "dB";
}

// The compiler takes the number out of edited characters without the DB
// that marks a negative (it reads CR and -): where the item ends in DB,
// the display form gets its "-" here.
void write_debit_sign(SourceWriter out, int column, const FieldItem& item,
                      const std::vector<std::string>& record, const std::vector<std::string>& sign) {
  if (!debit_sign(item)) return;
  std::vector<std::string> inner = record;
  inner.front() = "(" + inner.front();
  inner.back() += ")";
  std::vector<std::string> last_two = record;
  last_two.back() += " (FUNCTION";
  last_two = joined(joined(last_two, joined({"LENGTH"}, inner)), {"-", "1:2)"});
  write_words(out, column, joined(joined({"IF"}, last_two), {"=", "\"DB\""}));
  write_words(out, column + 4, joined({"MOVE", "\"-\"", "TO"}, sign));
  write_words(out, column, {"END-IF"});
}

// The move of each elementary item between the record and the display
// record, inside a PERFORM VARYING for each OCCURS around it.
void write_moves(SourceWriter out, const FieldList& fields, Moves moves, int first_column = 12) {
  const bool to_display = moves == Moves::to_display;
  for (int index = 0; index < static_cast<int>(fields.items.size()); ++index) {
    const FieldItem& item = fields.items[index];
    if (item.group) continue;
    const bool check = moves == Moves::back || moves == Moves::find;
    if (check && (!item.number || binary(item) || item.digits_as_read)) continue;
    std::vector<int> tables;
    for (int up = index; up >= 0; up = fields.items[up].parent) {
      if (fields.items[up].has_occurs) tables.insert(tables.begin(), up);
    }
    int column = first_column;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const std::string subscript = "KX-I" + std::to_string(t + 1);
      write_words(out, column,
                  {"PERFORM", "VARYING", subscript, "FROM", "1", "BY", "1", "UNTIL", subscript, ">",
                   std::to_string(fields.items[tables[t]].occurs)});
      column += 4;
    }
    const std::vector<std::string> record = reference(fields, index, false);
    const std::vector<std::string> display = reference(fields, index, true);
    std::vector<std::string> sign = display;
    sign.back() += " (1:1)";
    if (moves == Moves::find) {
      write_words(out, column, joined({"IF"}, joined(sign, {"NOT", "=", "\"?\""})));
      write_words(out, column + 4, joined(joined({"MOVE"}, display), joined({"TO"}, record)));
      write_words(out, column + 4, {"IF", "ISAM-RECORD", "(1:KX-LENGTH)", "NOT", "=", "KX-READ-BYTES",
                                    "(1:KX-LENGTH)"});
      write_words(out, column + 8, joined({"MOVE", "\"~\"", "TO"}, sign));
      write_words(out, column + 8, {"MOVE", "KX-READ-BYTES", "(1:KX-LENGTH)", "TO", "ISAM-RECORD",
                                    "(1:KX-LENGTH)"});
      write_words(out, column + 4, {"END-IF"});
      write_words(out, column, {"END-IF"});
    } else if (moves == Moves::back && item.numeric_test) {
      // A move from a display item whose sign is "?" puts "+" there.
      write_words(out, column, joined({"IF"}, joined(sign, {"NOT", "=", "\"?\""})));
      write_words(out, column + 4, joined(joined({"MOVE"}, display), joined({"TO"}, record)));
      write_words(out, column, {"END-IF"});
    } else if (!to_display) {
      std::vector<std::string> target = record;
      // An alphanumeric-edited item takes its bytes as they are.
      if (item.edited && !item.number) target.back() += " (1:)";
      write_words(out, column, joined(joined({"MOVE"}, display), joined({"TO"}, target)));
    } else if (item.numeric_test) {
      write_words(out, column, joined(joined({"IF"}, record), {"IS", "NUMERIC"}));
      write_words(out, column + 4, joined(joined({"MOVE"}, record), joined({"TO"}, display)));
      write_negative_zero(out, column + 4, item, display);
      write_words(out, column, {"ELSE"});
      write_words(out, column + 4, joined({"MOVE", "\"?\"", "TO"}, sign));
      write_words(out, column, {"END-IF"});
    } else {
      write_words(out, column, joined(joined({"MOVE"}, record), joined({"TO"}, display)));
      if (item.number && item.edited) write_debit_sign(out, column, item, record, sign);
      if (item.number && !binary(item)) write_negative_zero(out, column, item, display);
    }
    for (std::size_t t = tables.size(); t-- > 0;) {
      column -= 4;
      write_words(out, column, {"END-PERFORM"});
    }
  }
}

// Each table that depends on a count made to hold all its occurrences: the
// record at its longest.
void write_counts_at_most(SourceWriter out, const FieldList& fields) {
  for (const FieldItem& item : fields.items) {
    if (item.depending < 0) continue;
    write_words(out, 12,
                joined({"MOVE", std::to_string(item.occurs), "TO"},
                       reference(fields, item.depending, false)));
  }
}

void write_from_display(SourceWriter out, const FieldList& fields) {
  write_moves(out, fields, Moves::from_display);
  write_fixed(out, 12, ".");
}

void write_to_display(SourceWriter out, const FieldList& fields) {
  write_fixed(out, 12, "ADD 1 TO KX-B");
  write_moves(out, fields, Moves::to_display);
  write_fixed(out, 12, "MOVE X\"0A\" TO KX-END (KX-B).");
}

}  // namespace

std::span<const TemplateLine> field_program_template() { return lines; }

void write_field_lines(SourceWriter out, const FieldList& fields, RunMode mode,
                       std::string_view part) {
  const bool dump = mode == RunMode::dump;
  if (part == "display organization") {
    // Fixed records both ways, whose bytes may hold line feeds: no setting
    // of the runtime for line sequential files (COB_LS_NULLS, COB_LS_FIXED
    // and the like) changes what is written or read.
    write_fixed(out, 19, "ORGANIZATION IS SEQUENTIAL.");
  } else if (part == "tail select") {
    // A DUMP writes its display records a block at a time (the runtime
    // writes each record of a sequential file at once), and those after
    // the last whole block one at a time, through a file of one record.
    // (A LOAD's program holds the DUMP's procedure too.)
    write_fixed(out, 12, "SELECT SEQ-TAIL ASSIGN TO DISPLAY-PATH-NAME");
    write_fixed(out, 19, "ORGANIZATION IS SEQUENTIAL.");
  } else if (part == "tail record") {
    write_blank(out);
    write_fixed(out, 8, "FD  SEQ-TAIL.");
    write_fixed(out, 8,
                "01  SEQ-TAIL-RECORD PIC X(" + std::to_string(dumped_record_length(fields)) + ").");
  } else if (part == "block write") {
    write_fixed(out, 12, "IF KX-B = " + std::to_string(load_block_records(fields)));
    write_fixed(out, 16, "WRITE SEQ-RECORD");
    write_fixed(out, 16, "MOVE ZERO TO KX-B");
    write_fixed(out, 12, "END-IF.");
  } else if (part == "tail write") {
    write_fixed(out, 12, "CLOSE SEQ-FILE.");
    write_fixed(out, 12, "IF KX-B > 0");
    write_fixed(out, 16, "OPEN EXTEND SEQ-TAIL");
    write_fixed(out, 16, "PERFORM VARYING KX-T FROM 1 BY 1 UNTIL KX-T > KX-B");
    write_fixed(out, 20, "WRITE SEQ-TAIL-RECORD FROM KX-R (KX-T)");
    write_fixed(out, 16, "END-PERFORM");
    write_fixed(out, 16, "CLOSE SEQ-TAIL");
    write_fixed(out, 12, "END-IF.");
  } else if (part == "display record") {
    // Blocks of display records, so that the runtime reads and writes many
    // at a time; a LOAD's blocks are each ended by a line feed.
    const int block = load_block_records(fields);
    write_fixed(out, 12, "02 KX-R OCCURS " + std::to_string(block) + ".");
    write_display_items(out, fields, fields.top);
    write_fixed(out, 12, "03 KX-END PIC X.");
    if (!dump) write_fixed(out, 12, "02 KX-BLOCK-END PIC X.");
  } else if (part == "block records") {
    write_fixed(out, 20, "UNTIL KX-B > " + std::to_string(load_block_records(fields)));
  } else if (part == "subscripts") {
    write_fixed(out, 8, "01  KX-B   PIC 9(9) COMP-5.");
    write_fixed(out, 8, "01  KX-T   PIC 9(9) COMP-5.");
    int deepest = 0;
    for (int index = 0; index < static_cast<int>(fields.items.size()); ++index) {
      deepest = std::max(deepest, static_cast<int>(subscripts_of(fields, index).size()));
    }
    for (int table = 1; table <= deepest; ++table) {
      write_fixed(out, 8, "01  KX-I" + std::to_string(table) + "  PIC 9(9) COMP-5.");
    }
  } else if (part == "counts at most") {
    write_counts_at_most(out, fields);
  } else if (part == "clear") {
    // The record is cleared at its longest: each table that depends on a
    // count holds all its occurrences while the spaces are moved.
    write_counts_at_most(out, fields);
    write_words(out, 12, {"MOVE", "SPACES", "TO", "ISAM-RECORD."});
  } else if (part == "from display") {
    write_from_display(out, fields);
  } else if (part == "to display") {
    write_to_display(out, fields);
  } else if (part == "clear before read" && counted(fields)) {
    // A record read leaves the bytes past its length as they were: spaces,
    // so that bytes past what its counts give are the record's own.
    write_fixed(out, 12, "MOVE SPACES TO ISAM-RECORD (1:KX-LONGEST).");
  } else if (part == "past the counts" && counted(fields)) {
    // A record longer than its counts give gets "#" for its end, which
    // kestril reports: a LOAD writes it as long as its counts say.
    write_fixed(out, 12, "IF KX-LENGTH < KX-LONGEST");
    write_fixed(out, 16, "IF ISAM-RECORD (KX-LENGTH + 1:KX-LONGEST - KX-LENGTH)");
    write_fixed(out, 20, "NOT = SPACES");
    write_fixed(out, 20, "MOVE \"#\" TO KX-END (KX-B)");
    write_fixed(out, 16, "END-IF");
    write_fixed(out, 12, "END-IF.");
  } else if (part == "fields back") {
    write_moves(out, fields, Moves::back, 16);
  } else if (part == "find fields") {
    write_moves(out, fields, Moves::find, 20);
  }
}

}  // namespace kestril
