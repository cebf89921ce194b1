// The field formats through the real compiler: an indexed file written by a
// shop's own cobc-compiled program (tests/fields/SHOP.cbl), with packed,
// binary, native binary, sign-separate, signed and unsigned, scaled and
// DISPLAY numbers, a group, tables, a table DEPENDING ON a count and a
// REDEFINES, dumped to CSV and to JSON Lines and loaded back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/customer.hpp"
#include "support/indexed_records.hpp"
#include "support/job.hpp"

namespace kestril::testing {
namespace {

const std::string header =
    "ACCT-ID,ACCT-NAME,ACCT-BALANCE,ACCT-LIMIT,ACCT-VISITS,ACCT-SCORE,ACCT-RATE,ACCT-DELTA,"
    "OPENED-YEAR,OPENED-MONTH,ACCT-CODE,ACCT-QUARTER(1),ACCT-QUARTER(2),ACCT-QUARTER(3),"
    "ACCT-QUARTER(4),ACCT-FLAG(1),ACCT-FLAG(2),ACCT-FLAG(3),ACCT-NOTE-COUNT,NOTE-DATE(1),"
    "NOTE-AMOUNT(1),NOTE-DATE(2),NOTE-AMOUNT(2),NOTE-DATE(3),NOTE-AMOUNT(3)";

// What the shop program wrote, field by field: a name with a comma and
// quotes, one with the byte 0xFC (u with diaeresis in ISO 8859-1), a
// blank name, negative and zero amounts, and one, none and three notes.
const std::vector<std::string> shop_csv_rows = {
    "A00001,\"Smith, \"\"J\"\"\",1234567.89,50000.00,9999,-1234,0.0725,-7,2019,3,AB12,100.50,"
    "-0.07,0.00,99999.99,Y,N,Y,2,20240101,12.34,20240202,-5.00,,",
    "A00002,M\xFCller,-0.07,0.00,0,0,-9.9999,0,2000,12,0042,0.00,0.00,0.00,0.00,,,,0,,,,,,",
    "A00003,,0.00,12.50,0,0,0.0000,999,1999,1,,0.00,0.00,0.00,0.00,,,,3,19991231,0.00,19991231,"
    "0.00,19991231,-999.99",
};

const std::vector<std::string> shop_json_lines = {
    R"({"ACCT-ID":"A00001","ACCT-NAME":"Smith, \"J\"","ACCT-BALANCE":1234567.89,)"
    R"("ACCT-LIMIT":50000.00,"ACCT-VISITS":9999,"ACCT-SCORE":-1234,"ACCT-RATE":0.0725,)"
    R"("ACCT-DELTA":-7,"ACCT-OPENED":{"OPENED-YEAR":2019,"OPENED-MONTH":3},"ACCT-CODE":"AB12",)"
    R"("ACCT-QUARTER":[100.50,-0.07,0.00,99999.99],"ACCT-FLAG":["Y","N","Y"],)"
    R"("ACCT-NOTE-COUNT":2,"ACCT-NOTE":[{"NOTE-DATE":20240101,"NOTE-AMOUNT":12.34},)"
    R"({"NOTE-DATE":20240202,"NOTE-AMOUNT":-5.00}]})",
    R"({"ACCT-ID":"A00002","ACCT-NAME":"M)"
    "\xC3\xBC"
    R"(ller","ACCT-BALANCE":-0.07,"ACCT-LIMIT":0.00,"ACCT-VISITS":0,"ACCT-SCORE":0,)"
    R"("ACCT-RATE":-9.9999,"ACCT-DELTA":0,"ACCT-OPENED":{"OPENED-YEAR":2000,"OPENED-MONTH":12},)"
    R"("ACCT-CODE":"0042","ACCT-QUARTER":[0.00,0.00,0.00,0.00],"ACCT-FLAG":["","",""],)"
    R"("ACCT-NOTE-COUNT":0,"ACCT-NOTE":[]})",
    R"({"ACCT-ID":"A00003","ACCT-NAME":"","ACCT-BALANCE":0.00,"ACCT-LIMIT":12.50,)"
    R"("ACCT-VISITS":0,"ACCT-SCORE":0,"ACCT-RATE":0.0000,"ACCT-DELTA":999,)"
    R"("ACCT-OPENED":{"OPENED-YEAR":1999,"OPENED-MONTH":1},"ACCT-CODE":"",)"
    R"("ACCT-QUARTER":[0.00,0.00,0.00,0.00],"ACCT-FLAG":["","",""],"ACCT-NOTE-COUNT":3,)"
    R"("ACCT-NOTE":[{"NOTE-DATE":19991231,"NOTE-AMOUNT":0.00},)"
    R"({"NOTE-DATE":19991231,"NOTE-AMOUNT":0.00},{"NOTE-DATE":19991231,"NOTE-AMOUNT":-999.99}]})",
};

std::string lines_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << from << " not in " << text;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const std::vector<std::string> shop_copylibs = {"ACCTSEL", "ACCTFD", "ACCTREC"};

class FieldFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path fixture =
        std::filesystem::path(KESTRIL_SOURCE_DIR) / "tests/fields";
    for (const char* name : {"ACCTSEL.cpy", "ACCTFD.cpy", "ACCTREC.cpy", "SHOP.cbl"}) {
      std::filesystem::copy_file(fixture / name, dir_ / name);
    }
    const Outcome shop =
        run_shell(dir_.path(), "cobc -x -I . SHOP.cbl && ACCTFILE=acct.dat ./SHOP");
    ASSERT_EQ(shop.exit_status, 0) << shop.out << shop.err;
    shop_records_ = indexed_record_bytes((dir_ / "acct.dat").string());
    ASSERT_EQ(shop_records_.size(), 3u);
  }

  Outcome kestril(const std::string& format, const std::string& mode, const std::string& read,
                  const std::string& written) {
    return run_in(dir_, {"--format=" + format, mode, read, written}, shop_copylibs);
  }
  std::vector<std::string> records(const std::string& name) {
    return indexed_record_bytes((dir_ / name).string());
  }
  // No display file, kept file or generated program is left beside a file.
  void expect_nothing_left_beside(const std::string& name) {
    EXPECT_FALSE(dir_.exists(name + ".kestril-display"));
    EXPECT_FALSE(dir_.exists(name + ".kestril-kept"));
  }

  TempDir dir_;
  std::vector<std::string> shop_records_;
};

TEST_F(FieldFormats, DumpWritesTheValuesTheShopProgramWrote) {
  Outcome outcome = kestril("csv", "DUMP", "acct.dat", "acct.csv");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("0000003 records written to acct.csv"), std::string::npos);
  EXPECT_EQ(dir_.read("acct.csv"), header + "\n" + lines_of(shop_csv_rows));
  EXPECT_NE(outcome.err.find("kestril: note: the fields leave out the redefining item "
                             "ACCT-CODE-NUMBER: its bytes are written as the item it redefines"),
            std::string::npos)
      << outcome.err;
  expect_nothing_left_beside("acct.csv");

  outcome = kestril("jsonl", "DUMP", "acct.dat", "acct.jsonl");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("acct.jsonl"), lines_of(shop_json_lines));

  // Real clients take them: sqlite3 imports the CSV (the packed balances
  // add up to what the shop program wrote), jq parses every line.
  outcome = run_shell(dir_.path(),
                      "sqlite3 :memory: '.import --csv acct.csv acct' "
                      "'SELECT count(*), printf(\"%.2f\", sum(\"ACCT-BALANCE\")), "
                      "sum(\"NOTE-AMOUNT(3)\") FROM acct'");
  EXPECT_EQ(outcome.out, "3|1234567.82|-999.99\n") << outcome.err;
  outcome = run_shell(dir_.path(),
                      "jq -r '[.\"ACCT-ID\", .\"ACCT-OPENED\".\"OPENED-YEAR\", "
                      "(.\"ACCT-NOTE\" | length), .\"ACCT-QUARTER\"[1]] | @tsv' acct.jsonl");
  EXPECT_EQ(outcome.out, "A00001\t2019\t2\t-0.07\nA00002\t2000\t0\t0\nA00003\t1999\t3\t0\n")
      << outcome.err;
}

TEST_F(FieldFormats, LoadOfTheDumpGivesBackEveryByte) {
  for (const char* format : {"csv", "jsonl"}) {
    SCOPED_TRACE(format);
    const std::string text = std::string("acct.") + format;
    const std::string copy = std::string("copy-") + format + ".dat";
    ASSERT_EQ(kestril(format, "DUMP", "acct.dat", text).exit_status, 0);
    const Outcome outcome = kestril(format, "LOAD", text, copy);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("0000003 records loaded to " + copy), std::string::npos);
    EXPECT_EQ(records(copy), shop_records_);
    expect_nothing_left_beside(copy);
  }
}

TEST_F(FieldFormats, TheLenientReadingFindsTheSameFields) {
  const Outcome outcome =
      run_in(dir_, {"--lenient", "--format=csv", "DUMP", "acct.dat", "acct.csv"}, shop_copylibs);
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("acct.csv"), header + "\n" + lines_of(shop_csv_rows));
}

TEST_F(FieldFormats, AppendAddsTheRecordsOfATextFile) {
  // A spreadsheet's byte order mark before the header, and CRLF line ends.
  dir_.write("first.csv", "\xEF\xBB\xBF" + header + "\r\n" + shop_csv_rows[0] + "\r\n");
  ASSERT_EQ(kestril("csv", "LOAD", "first.csv", "built.dat").exit_status, 0);
  // Blank lines are passed over.
  dir_.write("rest.jsonl", shop_json_lines[1] + "\r\n\n" + shop_json_lines[2] + "\r\n");
  const Outcome outcome = kestril("jsonl", "APPEND", "rest.jsonl", "built.dat");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(records("built.dat"), shop_records_);
}

// One value changed in a fourth account; each must stop an APPEND with
// nothing added.
struct BadValue {
  const char* name;
  const char* format;
  const char* from;
  const char* to;
  const char* message;
};

const BadValue bad_values[] = {
    {"too_many_digits", "csv", ",1234567.89,", ",12345678,",
     "field ACCT-BALANCE, value '12345678': more digits than the picture S9(7)V99 holds"},
    {"too_many_decimals", "csv", ",1234567.89,", ",1.234,",
     "value '1.234': more decimals than the picture S9(7)V99 holds"},
    {"sign_on_unsigned", "csv", ",50000.00,", ",-1,",
     "field ACCT-LIMIT, value '-1': a sign on a field whose picture 9(5)V99 has none"},
    {"no_number", "csv", ",9999,", ",12x,", "field ACCT-VISITS, value '12x': no number"},
    {"empty_number", "csv", ",9999,", ",,", "field ACCT-VISITS, value '': no number"},
    {"binary_past_its_picture", "csv", ",9999,", ",10000,",
     "value '10000': more digits than the picture 9(4) holds"},
    {"text_too_long", "csv", "\"Smith, \"\"J\"\"\"", "ABCDEFGHIJKLMNOPQRSTU",
     "field ACCT-NAME, value 'ABCDEFGHIJKLMNOPQRSTU': longer than the field's 20 bytes"},
    {"value_past_the_count", "csv", "-5.00,,", "-5.00,20240303,",
     "field NOTE-DATE(3), value '20240303': a value past the occurrences"},
    {"count_past_the_table", "csv", ",Y,2,", ",Y,4,",
     "field ACCT-NOTE-COUNT, value '4': more than the 3 occurrences its table has"},
    {"wrong_number_of_values", "csv", ",Y,N,Y,", ",Y,N,", "it has 24 values and the header 25"},
    {"json_array_not_the_count", "jsonl", "\"ACCT-NOTE-COUNT\":2", "\"ACCT-NOTE-COUNT\":1",
     "the field ACCT-NOTE has 2 occurrences, and the record 1 (ACCT-NOTE-COUNT)"},
    {"json_character_without_byte", "jsonl", "\"AB12\"", "\"\\u20ac\"",
     "the character U+20AC, which has no byte (ISO 8859-1)"},
    {"json_text_for_a_number", "jsonl", "1234567.89", "\"lots\"",
     "field ACCT-BALANCE, value 'lots': no number"},
    {"json_number_for_text", "jsonl", "\"AB12\"", "12",
     "field ACCT-CODE, value '12': a JSON number for a text field; write it as a string"},
    {"json_exponent_too_exact", "jsonl", "1234567.89", "1.5e-3",
     "value '1.5e-3': more decimals than the picture S9(7)V99 holds"},
    {"json_syntax", "jsonl", "\"AB12\",", "\"AB12\" ", "no JSON value: an object without"},
};

class FieldBadValues : public FieldFormats, public ::testing::WithParamInterface<BadValue> {};

TEST_P(FieldBadValues, StopTheRunWithNothingLoaded) {
  const BadValue& bad = GetParam();
  const bool csv = std::string(bad.format) == "csv";
  std::string line = csv ? shop_csv_rows[0] : shop_json_lines[0];
  line = replaced(line, "A00001", "A00009");
  line = replaced(line, bad.from, bad.to);
  // A good account first: the bad value's line stops the whole run.
  const std::string good =
      replaced(csv ? shop_csv_rows[2] : shop_json_lines[2], "A00003", "A00008");
  const std::string name = std::string("more.") + bad.format;
  dir_.write(name, (csv ? header + "\n" : std::string()) + good + "\n" + line + "\n");
  const Outcome outcome = kestril(bad.format, "APPEND", name, "acct.dat");
  EXPECT_EQ(outcome.exit_status, 50) << outcome.out << outcome.err;
  EXPECT_NE(outcome.err.find("kestril: " + name + " line " + (csv ? "3" : "2") + ": "),
            std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find(bad.message), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("; nothing was loaded"), std::string::npos) << outcome.err;
  EXPECT_EQ(records("acct.dat"), shop_records_);
  expect_nothing_left_beside("acct.dat");
}

INSTANTIATE_TEST_SUITE_P(Values, FieldBadValues, ::testing::ValuesIn(bad_values),
                         [](const auto& info) { return std::string(info.param.name); });

// The header or the keys must name the layout's fields: a missing or unknown
// one is refused before the command, with nothing changed.
TEST_F(FieldFormats, FieldsNotInTheLayoutAreRefusedBeforeTheCommand) {
  struct Refusal {
    const char* format;
    std::string text;
    const char* message;
  };
  const Refusal refusals[] = {
      {"csv", replaced(header, ",NOTE-AMOUNT(3)", "") + "\n",
       "Error: the header of more.csv does not name the field NOTE-AMOUNT(3)"},
      {"csv", replaced(header, "ACCT-RATE", "ACCT-COLOUR") + "\n",
       "Error: the header of more.csv names ACCT-COLOUR, which is no field of the record layout"},
      {"jsonl", replaced(shop_json_lines[1], "\"ACCT-RATE\":-9.9999,", "") + "\n",
       "Error: more.jsonl line 1: the field ACCT-RATE is missing"},
      {"jsonl", replaced(shop_json_lines[1], "\"OPENED-MONTH\"", "\"OPENED-DAY\"") + "\n",
       "Error: more.jsonl line 1: the key ACCT-OPENED.OPENED-DAY is no field of the record "
       "layout"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    const std::string name = std::string("more.") + refusal.format;
    dir_.write(name, refusal.text);
    const Outcome outcome = kestril(refusal.format, "APPEND", name, "acct.dat");
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_NE(outcome.out.find(refusal.message), std::string::npos) << outcome.out;
    EXPECT_EQ(records("acct.dat"), shop_records_);
    expect_nothing_left_beside("acct.dat");
  }
}

// The fields are read as fixed format: a layout line with text past column
// 72, which has the compiler read the default reading's copy in free format,
// is refused, not misread.
TEST_F(FieldFormats, ALayoutPastColumn72IsRefusedWithoutLenient) {
  std::string layout = dir_.read("ACCTREC.cpy");
  layout =
      replaced(layout, "PIC X(20).", "PIC X(20).                                   *> far out");
  dir_.write("ACCTREC.cpy", layout);
  const Outcome outcome = kestril("csv", "DUMP", "acct.dat", "acct.csv");
  EXPECT_EQ(outcome.exit_status, 8);
  EXPECT_NE(outcome.out.find("Error: copylib ACCTREC.cpy line 5: text past column 72, which "
                             "--format=csv and --format=jsonl read only with --lenient"),
            std::string::npos)
      << outcome.out;
  EXPECT_FALSE(dir_.exists("acct.csv"));
}

// Edited, scaled, COMP-X, trailing-sign, justified and nested-table fields:
// what a CSV LOAD puts into the record, a CSV DUMP gives back as it was
// written, and the record holds the compiler's own edited characters.
TEST_F(FieldFormats, EditedAndScaledFieldsGoThereAndBack) {
  dir_.write("EDSEL.cpy", indexed_select("ED-FILE", "ED-ID"));
  dir_.write("EDREC.cpy",
             "       01  ED-RECORD.\n"
             "           05  ED-ID        PIC X(3).\n"
             "           05  ED-AMOUNT    PIC ZZ,ZZ9.99-.\n"
             "           05  ED-DOLLARS   PIC $$$,$$9.99.\n"
             "           05  ED-THOUSANDS PIC 9(3)PPP.\n"
             "           05  ED-SMALL     PIC VPP99.\n"
             "           05  ED-COUNTER   PIC 9(4) COMP-X.\n"
             "           05  ED-TEXT      PIC XXBXX.\n"
             "           05  ED-RIGHT     PIC X(5) JUSTIFIED RIGHT.\n"
             "           05  ED-GROUP OCCURS 2.\n"
             "               10  ED-INNER OCCURS 2.\n"
             "                   15  ED-V PIC S99 SIGN TRAILING SEPARATE.\n");
  const std::string csv =
      "ED-ID,ED-AMOUNT,ED-DOLLARS,ED-THOUSANDS,ED-SMALL,ED-COUNTER,ED-TEXT,ED-RIGHT,"
      "\"ED-V(1,1)\",\"ED-V(1,2)\",\"ED-V(2,1)\",\"ED-V(2,2)\"\n"
      "E01,-1234.50,12.34,123000,0.0012,9999,AB CD,   xy,-1,2,-3,4\n"
      "E02,0.00,0.00,0,0.0000,0,,,0,0,0,0\n";
  dir_.write("ed.csv", csv);
  const auto job = [this](const std::string& mode, const std::string& read,
                          const std::string& written) {
    return run_in(dir_, {"--format=csv", mode, read, written}, {"EDSEL", "NOFD", "EDREC"});
  };
  Outcome outcome = job("LOAD", "ed.csv", "ed.dat");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  outcome = job("DUMP", "ed.dat", "back.csv");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("back.csv"), csv);
  const std::vector<std::string> stored = records("ed.dat");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_NE(stored[0].find(" 1,234.50-    $12.34123"), std::string::npos) << stored[0];
  EXPECT_NE(stored[0].find("AB CD   xy01-02+03-04+"), std::string::npos) << stored[0];
}

// Bytes of a number field that are no number are reported, never turned
// into one: a text LOAD puts letters into a DISPLAY number.
TEST_F(FieldFormats, DumpStopsAtARecordWhoseNumberHoldsNoNumber) {
  dir_.write("ITEMREC.cpy",
             "       01  ITEM-RECORD.\n"
             "           05  ITEM-ID   PIC X(4).\n"
             "           05  ITEM-QTY  PIC 9(4).\n");
  dir_.write("ITEMSEL.cpy", indexed_select("ITEM-FILE", "ITEM-ID"));
  dir_.write("items.txt", "I0010012\nI002ABCD\nI0030001\n");
  // A file of the DUMP's name from before: the failed DUMP leaves it as it is.
  dir_.write("items.csv", "ITEM-ID,ITEM-QTY\nOLD1,1\n");
  const std::vector<std::string> item_copylibs = {"ITEMSEL", "NOFD", "ITEMREC"};
  ASSERT_EQ(run_in(dir_, {"LOAD", "items.txt", "items.dat"}, item_copylibs).exit_status, 0);
  const Outcome outcome =
      run_in(dir_, {"--format=csv", "DUMP", "items.dat", "items.csv"}, item_copylibs);
  EXPECT_EQ(outcome.exit_status, 51);
  EXPECT_NE(outcome.err.find("kestril: DUMP stopped at record 2 (in primary key order): field "
                             "ITEM-QTY holds bytes that are no number of its picture 9(4); "
                             "nothing is written, items.csv is left as it was"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(dir_.read("items.csv"), "ITEM-ID,ITEM-QTY\nOLD1,1\n");
  expect_nothing_left_beside("items.csv");
  EXPECT_FALSE(dir_.exists("items.csv.kestril-partial"));
  // Without a file of that name before, none is made.
  std::filesystem::remove(dir_ / "items.csv");
  EXPECT_EQ(run_kestril_binary(dir_.path(),
                               {"--format=jsonl", "DUMP", "items.dat", "items.csv", "ITEMSEL", "NOFD",
                                "ITEMREC"},
                               "\n")
                .exit_status,
            51);
  EXPECT_FALSE(dir_.exists("items.csv"));
  EXPECT_FALSE(dir_.exists("items.csv.kestril-partial"));
}

// Small layouts of one key and a few fields, each in a directory of its own.
class FieldLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("WSEL.cpy",
               "           SELECT W-FILE ASSIGN TO WFILE\n"
               "               ORGANIZATION IS INDEXED\n"
               "               ACCESS MODE IS DYNAMIC\n"
               "               RECORD KEY IS W-KEY.\n");
  }
  Outcome kestril(std::vector<std::string> arguments,
                  const std::map<std::string, std::string>& environment = {}) {
    arguments.insert(arguments.end(), {"WSEL", "NOFD", "WREC"});
    return run_kestril_binary(dir_.path(), arguments, "\n", environment);
  }
  std::vector<std::string> records(const std::string& name) {
    return indexed_record_bytes((dir_ / name).string());
  }
  TempDir dir_;
};

// A COPY statement in the record layout (with REPLACING) is read through, in
// either reading: its fields are written and loaded, none left out.
TEST_F(FieldLayouts, TheFieldsOfACopiedPartOfTheRecordAreWritten) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           COPY WPART REPLACING ==:P:== BY ==W==.\n");
  dir_.write("WPART.cpy",
             "           05  :P:-NAME            PIC X(10).\n"
             "           05  :P:-BAL             PIC 9(5).\n");
  dir_.write("w.txt", "0001Ann Smith 00100\n0002Bob Jones 02000\n");
  ASSERT_EQ(kestril({"LOAD", "w.txt", "w.dat"}).exit_status, 0);
  for (const std::vector<std::string>& reading :
       {std::vector<std::string>{}, std::vector<std::string>{"--lenient"}}) {
    SCOPED_TRACE(reading.empty() ? "default reading" : "lenient reading");
    std::filesystem::remove(dir_ / "w.csv");
    std::filesystem::remove(dir_ / "again.dat");
    std::vector<std::string> dump = reading;
    dump.insert(dump.end(), {"--format=csv", "DUMP", "w.dat", "w.csv"});
    Outcome outcome = kestril(dump);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(dir_.read("w.csv"), "W-KEY,W-NAME,W-BAL\n0001,Ann Smith,100\n0002,Bob Jones,2000\n");
    std::vector<std::string> load = reading;
    load.insert(load.end(), {"--format=csv", "LOAD", "w.csv", "again.dat"});
    outcome = kestril(load);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(records("again.dat"), records("w.dat"));
  }
}

// The fields are the first record's: a layout whose first record is shorter
// than another is refused before anything is read or written, in either
// reading; with the longest record first it is taken, with a note.
TEST_F(FieldLayouts, AFirstRecordShorterThanTheLongestIsRefused) {
  const std::string shorter =
      "       01  W-SHORT.\n"
      "           05  W-KEY               PIC X(4).\n"
      "           05  W-NAME              PIC X(6).\n";
  const std::string longer =
      "       01  W-LONG.\n"
      "           05  FILLER              PIC X(10).\n"
      "           05  W-EXTRA             PIC X(10).\n";
  // Records of the longest record's length, loaded with that record first.
  dir_.write("WREC.cpy", longer + shorter);
  dir_.write("w.txt", "0001Ann   extra-data\n");
  ASSERT_EQ(kestril({"LOAD", "w.txt", "w.dat"}).exit_status, 0);
  dir_.write("WREC.cpy", shorter + longer);
  dir_.write("w.csv", "W-KEY,W-NAME\n0002,Bob\n");
  const std::string refusal =
      "Error: the record layout's first record is 10 bytes and its longest 20: --format=csv and "
      "--format=jsonl write and read the first record's fields, and the bytes past them would be "
      "lost; put the longest record first";
  for (const bool lenient : {false, true}) {
    SCOPED_TRACE(lenient ? "lenient reading" : "default reading");
    const auto run = [&](std::vector<std::string> arguments) {
      if (lenient) arguments.insert(arguments.begin(), "--lenient");
      return kestril(arguments);
    };
    Outcome outcome = run({"--format=csv", "DUMP", "w.dat", "out.csv"});
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_NE(outcome.out.find(refusal), std::string::npos) << outcome.out;
    EXPECT_FALSE(dir_.exists("out.csv"));
    outcome = run({"--format=csv", "APPEND", "w.csv", "w.dat"});
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_NE(outcome.out.find(refusal), std::string::npos) << outcome.out;
    EXPECT_EQ(records("w.dat"), std::vector<std::string>{"0001|0001Ann   extra-data"});
  }
  dir_.write("WREC.cpy", longer + shorter);
  const std::string note =
      "note: the fields are those of the layout's first record; its other records (W-SHORT) are "
      "left out";
  // The key and the name stand where the first record has its FILLER: the
  // CSV could not carry them.
  Outcome outcome = kestril({"--lenient", "--format=csv", "DUMP", "w.dat", "out.csv"});
  EXPECT_EQ(outcome.exit_status, 51);
  EXPECT_NE(outcome.err.find(note), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("DUMP stopped at record 1 (in primary key order): bytes where the "
                             "layout has no field"),
            std::string::npos)
      << outcome.err;
  EXPECT_FALSE(dir_.exists("out.csv"));
  // A record with spaces there is written whole.
  dir_.write("blank.txt", std::string(10, ' ') + "extra-data\n");
  ASSERT_EQ(kestril({"LOAD", "blank.txt", "blank.dat"}).exit_status, 0);
  outcome = kestril({"--lenient", "--format=csv", "DUMP", "blank.dat", "out.csv"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("out.csv"), "W-EXTRA\nextra-data\n");
  EXPECT_NE(outcome.err.find(note), std::string::npos) << outcome.err;
}

// A LOAD puts spaces where the layout has no field: a DUMP of a record with
// other bytes there stops, whether they stand in the record or in an
// occurrence of a table DEPENDING ON a count, in a record of any length.
TEST_F(FieldLayouts, ADumpStopsAtBytesWhereNoFieldIsThatAreNotSpaces) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  FILLER              PIC X.\n"
             "           05  W-COUNT             PIC 9.\n"
             "           05  W-LOT OCCURS 0 TO 2 DEPENDING ON W-COUNT.\n"
             "               10  FILLER          PIC X.\n"
             "               10  W-CODE          PIC X(2).\n"
             "               10  FILLER          PIC X.\n");
  struct Case {
    const char* name;
    const char* lines;
    int status;
    const char* csv_or_said;
  };
  const Case cases[] = {
      {"spaces there", "I001 1 AA \nI004 2 DD  EE \n", 0,
       "W-KEY,W-COUNT,W-CODE(1),W-CODE(2)\nI001,1,AA,\nI004,2,DD,EE\n"},
      // The last byte of the last occurrence the count holds.
      {"in an occurrence", "I001 1 AA \nI002 1 BB*\n", 51, "record 2"},
      {"in a later occurrence", "I001 2 AA *CC \n", 51, "record 1"},
      {"in the record", "I003*0\n", 51, "record 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("w.txt", c.lines);
    std::filesystem::remove(dir_ / "w.dat");
    ASSERT_EQ(kestril({"--lenient", "LOAD", "w.txt", "w.dat"}).exit_status, 0);
    dir_.write("w.csv", "earlier\n");
    const Outcome outcome = kestril({"--format=csv", "DUMP", "w.dat", "w.csv"});
    EXPECT_EQ(outcome.exit_status, c.status) << outcome.out << outcome.err;
    if (c.status == 0) {
      EXPECT_EQ(dir_.read("w.csv"), c.csv_or_said);
      continue;
    }
    EXPECT_NE(outcome.err.find("kestril: DUMP stopped at " + std::string(c.csv_or_said) +
                               " (in primary key order): bytes where the layout has no field "
                               "(FILLER, an unnamed item, a redefining item past the item it "
                               "redefines) are not spaces, and a LOAD of the file would put "
                               "spaces there; --format=fixed keeps every byte of records of "
                               "one length; nothing is "
                               "written, w.csv is left as it was"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir_.read("w.csv"), "earlier\n");
  }
}

// A number whose bytes are a number, but not the bytes a LOAD of its value
// writes, stops the DUMP, naming the field: the LOAD would give another
// record. Those that come back byte for byte, a binary number past its
// picture among them (which a LOAD refuses by value), are written.
TEST_F(FieldLayouts, ADumpStopsAtANumberThatALoadWouldWriteOtherwise) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  W-PACKED            PIC S9(3) COMP-3.\n"
             "           05  W-ZONED             PIC S9(3).\n"
             "           05  W-LEADING           PIC S9(3) SIGN LEADING SEPARATE.\n"
             "           05  W-TRAILING          PIC S9(3) SIGN TRAILING SEPARATE.\n"
             "           05  W-EDITED            PIC ZZ9.\n"
             "           05  W-COUNT             PIC 9(4) COMP.\n"
             "           05  W-DEBIT             PIC 9DB.\n");
  // The fields' bytes after the key, as GnuCOBOL writes 1 in each (and a
  // negative record: -12 in each signed field, 65535 in W-COUNT, -2 in
  // W-DEBIT, whose DB the compiler does not read as a sign).
  const std::string ones =
      std::string("\x00\x1C", 2) + "001+001001+  1" + std::string("\x00\x01", 2) + "1  ";
  const std::string negative =
      std::string("\x01\x2D", 2) + "01r-012012-" + " 12" + "\xFF\xFF" + "2DB";
  struct Case {
    const char* name;
    std::size_t at;  // where in the fields' bytes
    std::string bytes;
    const char* field;
  };
  const Case cases[] = {
      {"a packed negative zero", 0, std::string("\x00\x0D", 2), "W-PACKED (picture S9(3))"},
      {"a zoned negative zero", 2, "00p", "W-ZONED (picture S9(3))"},
      {"a separate sign's negative zero", 5, "-000", "W-LEADING (picture S9(3))"},
      {"edited with leading zeros", 13, "001", "W-EDITED (picture ZZ9)"},
      {"edited letters", 13, "ABC", "W-EDITED (picture ZZ9)"},
  };
  const auto load_fixed = [&](const std::string& records) {
    dir_.write("w.bin", records);
    std::filesystem::remove(dir_ / "w.dat");
    const Outcome outcome = kestril({"--format=fixed", "LOAD", "w.bin", "w.dat"});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  };
  load_fixed("K001" + ones + "K002" + negative);
  const std::vector<std::pair<std::string, std::string>> written = {
      {"--format=csv",
       "W-KEY,W-PACKED,W-ZONED,W-LEADING,W-TRAILING,W-EDITED,W-COUNT,W-DEBIT\n"
       "K001,1,1,1,1,1,1,1\nK002,-12,-12,-12,-12,12,65535,-2\n"},
      {"--format=jsonl",
       "{\"W-KEY\":\"K001\",\"W-PACKED\":1,\"W-ZONED\":1,\"W-LEADING\":1,\"W-TRAILING\":1,"
       "\"W-EDITED\":1,\"W-COUNT\":1,\"W-DEBIT\":1}\n"
       "{\"W-KEY\":\"K002\",\"W-PACKED\":-12,\"W-ZONED\":-12,\"W-LEADING\":-12,"
       "\"W-TRAILING\":-12,\"W-EDITED\":12,\"W-COUNT\":65535,\"W-DEBIT\":-2}\n"}};
  for (const auto& [option, text] : written) {
    SCOPED_TRACE(option);
    const Outcome outcome = kestril({option, "DUMP", "w.dat", "w.out"});
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(dir_.read("w.out"), text);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string fields = ones;
    fields.replace(c.at, c.bytes.size(), c.bytes);
    load_fixed("K001" + ones + "K002" + fields);
    dir_.write("w.csv", "earlier\n");
    const Outcome outcome = kestril({"--format=csv", "DUMP", "w.dat", "w.csv"});
    EXPECT_EQ(outcome.exit_status, 51) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("kestril: DUMP stopped at record 2 (in primary key order): field " +
                               std::string(c.field) +
                               " holds bytes that its value, loaded back, would not give again; "),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("--format=fixed keeps every byte of records of one "
                               "length; nothing is written, w.csv is "
                               "left as it was"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir_.read("w.csv"), "earlier\n");
  }
}

// A CSV of one column writes an empty value quoted: a blank line, which a
// LOAD passes over, would lose the record.
TEST_F(FieldLayouts, ARecordOfOneEmptyTextFieldComesBackFromCsv) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n");
  dir_.write("w.bin", "    ABCD");
  ASSERT_EQ(kestril({"--format=fixed", "LOAD", "w.bin", "w.dat"}).exit_status, 0);
  Outcome outcome = kestril({"--format=csv", "DUMP", "w.dat", "w.csv"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("w.csv"), "W-KEY\n\"\"\nABCD\n");
  outcome = kestril({"--format=csv", "LOAD", "w.csv", "again.dat"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(records("again.dat"), records("w.dat"));
  EXPECT_EQ(records("again.dat").size(), 2u);
}

// A file whose FD lets it hold records shorter than the first record, which
// a shop's program wrote, is refused before a DUMP: the program would read
// the bytes past a short record from the record read before it. One whose
// records are all of the first record's length is written.
TEST_F(FieldLayouts, ADumpOfRecordsShorterThanTheFirstRecordIsRefused) {
  dir_.write("WFD.cpy",
             "       FD  W-FILE\n"
             "           RECORD VARYING FROM 4 TO 12 CHARACTERS.\n");
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  W-TEXT              PIC X(8).\n"
             "       01  W-SHORT                 PIC X(4).\n");
  dir_.write("SHORT.cbl",
             "       IDENTIFICATION DIVISION.\n"
             "       PROGRAM-ID. SHORT.\n"
             "       ENVIRONMENT DIVISION.\n"
             "       INPUT-OUTPUT SECTION.\n"
             "       FILE-CONTROL.\n"
             "           COPY WSEL.\n"
             "       DATA DIVISION.\n"
             "       FILE SECTION.\n"
             "           COPY WFD.\n"
             "           COPY WREC.\n"
             "       PROCEDURE DIVISION.\n"
             "           OPEN OUTPUT W-FILE\n"
             "           MOVE \"K001longlong\" TO W-RECORD\n"
             "           WRITE W-RECORD\n"
             "           MOVE \"K002\" TO W-SHORT\n"
             "           WRITE W-SHORT\n"
             "           CLOSE W-FILE\n"
             "           STOP RUN.\n");
  const Outcome made = run_shell(dir_.path(), "cobc -x -I . SHORT.cbl && WFILE=w.dat ./SHORT");
  ASSERT_EQ(made.exit_status, 0) << made.out << made.err;
  ASSERT_EQ(records("w.dat"), (std::vector<std::string>{"K001|K001longlong", "K002|K002"}));
  const std::vector<std::string> copylibs = {"WSEL", "WFD", "WREC"};
  for (const char* format : {"--format=csv", "--format=jsonl"}) {
    SCOPED_TRACE(format);
    dir_.write("w.out", "earlier\n");
    const Outcome outcome =
        run_kestril_binary(dir_.path(), {format, "DUMP", "w.dat", "w.out", "WSEL", "WFD", "WREC"},
                           "\n");
    EXPECT_EQ(outcome.exit_status, 8) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("Error: w.dat holds records of 4 bytes, shorter than the record "
                               "layout's first record (12 bytes): --format=csv and "
                               "--format=jsonl read each record as the first record's fields, "
                               "and the bytes past a shorter record are not its own; DUMP this "
                               "file with --format=text"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(dir_.read("w.out"), "earlier\n");
  }
  dir_.write("w.txt", "K003longlong\n");
  ASSERT_EQ(run_kestril_binary(dir_.path(), {"LOAD", "w.txt", "w.dat", "WSEL", "WFD", "WREC"}, "\n")
                .exit_status,
            0);
  const Outcome outcome = run_kestril_binary(
      dir_.path(), {"--format=csv", "DUMP", "w.dat", "w.csv", "WSEL", "WFD", "WREC"}, "\n");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("w.csv"), "W-KEY,W-TEXT\nK003,longlong\n");
}

// A record longer than its count gives, which a shop's program wrote through
// a layout without DEPENDING ON, stops a DUMP where the bytes past the
// occurrences counted are not spaces: a LOAD writes it as long as its count.
TEST_F(FieldLayouts, ADumpStopsAtARecordLongerThanItsCountGives) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  W-COUNT             PIC 9.\n"
             "           05  W-CODE              PIC X(2)\n"
             "                   OCCURS 0 TO 2 DEPENDING ON W-COUNT.\n");
  dir_.write("WFLAT.cpy",
             "       01  W-FLAT.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  W-REST              PIC X(5).\n");
  const auto write_records = [&](const std::vector<std::string>& records) {
    std::string program =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. FLAT.\n"
        "       ENVIRONMENT DIVISION.\n"
        "       INPUT-OUTPUT SECTION.\n"
        "       FILE-CONTROL.\n"
        "           COPY WSEL.\n"
        "       DATA DIVISION.\n"
        "       FILE SECTION.\n"
        "       FD  W-FILE.\n"
        "           COPY WFLAT.\n"
        "       PROCEDURE DIVISION.\n"
        "           OPEN OUTPUT W-FILE\n";
    for (const std::string& record : records) {
      program += "           MOVE \"" + record + "\" TO W-FLAT\n           WRITE W-FLAT\n";
    }
    program += "           CLOSE W-FILE\n           STOP RUN.\n";
    dir_.write("FLAT.cbl", program);
    std::filesystem::remove(dir_ / "w.dat");
    const Outcome made = run_shell(dir_.path(), "cobc -x -I . FLAT.cbl && WFILE=w.dat ./FLAT");
    ASSERT_EQ(made.exit_status, 0) << made.out << made.err;
  };
  write_records({"K0012AABB", "K0030    "});
  Outcome outcome = kestril({"--format=csv", "DUMP", "w.dat", "w.csv"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(dir_.read("w.csv"), "W-KEY,W-COUNT,W-CODE(1),W-CODE(2)\nK001,2,AA,BB\nK003,0,,\n");
  write_records({"K0012AABB", "K0021CCDD", "K0030    "});
  for (const char* format : {"--format=csv", "--format=jsonl"}) {
    SCOPED_TRACE(format);
    dir_.write("w.csv", "earlier\n");
    outcome = kestril({format, "DUMP", "w.dat", "w.csv"});
    EXPECT_EQ(outcome.exit_status, 51) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("kestril: DUMP stopped at record 2 (in primary key order): it is "
                               "longer than its count fields give (bytes past the occurrences "
                               "they count are not spaces), and a LOAD would write it only as "
                               "long as they say; a record layout whose table has no DEPENDING "
                               "ON, with --format=fixed, keeps every byte; nothing is written, "
                               "w.csv is left as it was"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir_.read("w.csv"), "earlier\n");
  }
}

// The display file is this run's own: the runtime's settings for line
// sequential files and its mapping of relative names (COB_FILE_PATH) leave
// it alone, both ways. Ten records of a display record so long that four
// make a block: two whole blocks, then two records one at a time.
TEST_F(FieldLayouts, TheRuntimesFileSettingsLeaveTheDisplayFileAlone) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n"
             "           05  W-TEXT              PIC X(8000).\n"
             "           05  W-COUNT             PIC S9(3) COMP-3.\n");
  std::string lines;
  for (int i = 0; i < 10; ++i) {
    lines += "{\"W-KEY\":\"K00" + std::to_string(i) + "\",\"W-TEXT\":\"a\\u0000b\\u0001\\tc" +
             std::string(static_cast<std::size_t>(i) * 700, 'x') +
             "\",\"W-COUNT\":" + std::to_string(-i) + "}\n";
  }
  dir_.write("w.jsonl", lines);
  std::filesystem::create_directory(dir_ / "data");
  struct Setting {
    const char* name;
    const char* value;
    const char* indexed_file;  // where the runtime puts w.dat
    // Where the text files are: kestril maps their names as the runtime
    // would, so that one setting names the same files in every format.
    std::string text_dir;
  };
  dir_.write("data/w.jsonl", lines);
  for (const Setting& setting : {Setting{"COB_LS_NULLS", "TRUE", "w.dat", ""},
                                 Setting{"COB_LS_FIXED", "TRUE", "w.dat", ""},
                                 Setting{"COB_FILE_PATH", "data", "data/w.dat", "data/"}}) {
    SCOPED_TRACE(setting.name);
    for (const char* name : {"w.dat", "w.dat.1", "data/w.dat", "data/w.dat.1", "back.jsonl",
                             "data/back.jsonl"}) {
      std::filesystem::remove(dir_ / name);
    }
    const std::map<std::string, std::string> environment = {{setting.name, setting.value}};
    Outcome outcome = kestril({"--format=jsonl", "LOAD", "w.jsonl", "w.dat"}, environment);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    const std::vector<std::string> stored = records(setting.indexed_file);
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored[3].substr(0, 16), std::string("K003|K003a\0b\x01\tcx", 16));
    outcome = kestril({"--format=jsonl", "DUMP", "w.dat", "back.jsonl"}, environment);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_TRUE(dir_.read(setting.text_dir + "back.jsonl") == lines)
        << "the DUMP gives other lines than loaded";
    EXPECT_FALSE(dir_.exists("back.jsonl.kestril-display"));
    EXPECT_FALSE(dir_.exists("data/back.jsonl.kestril-display"));
  }
}

// Options the field formats cannot honour are refused before anything is
// read or written.
TEST_F(FieldLayouts, TwoFormatsOrAProgramWrittenAloneAreRefused) {
  dir_.write("WREC.cpy",
             "       01  W-RECORD.\n"
             "           05  W-KEY               PIC X(4).\n");
  dir_.write("w.csv", "W-KEY\n0001\n");
  struct Refusal {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Refusal refusals[] = {
      {{"--format=csv", "--format=jsonl", "LOAD", "w.csv", "w.dat"},
       "Error: --format=csv and --format=jsonl both given; give one"},
      {{"--format=csv", "--lenient", "--format=text", "LOAD", "w.csv", "w.dat"},
       "Error: --format=csv and --format=text both given; give one"},
      {{"--format=csv", "LOAD", "w.csv", "w.dat", "WSEL", "NOFD", "WREC", "OUT.COB"},
       "Error: parameter 7 (write the program, run nothing) is not taken with --format=csv: its "
       "program reads or writes a display file that only a run of kestril makes and converts; "
       "leave parameter 7 out"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    const Outcome outcome = run_kestril_binary(dir_.path(), refusal.arguments, "\n");
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_NE(outcome.out.find(refusal.message), std::string::npos) << outcome.out;
    EXPECT_FALSE(dir_.exists("w.dat"));
    EXPECT_FALSE(dir_.exists("OUT.COB"));
  }
  // The same format twice is one format.
  const Outcome outcome = kestril({"--format=csv", "--format=csv", "LOAD", "w.csv", "w.dat"});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(records("w.dat"), std::vector<std::string>{"0001|0001"});
}

}  // namespace
}  // namespace kestril::testing
