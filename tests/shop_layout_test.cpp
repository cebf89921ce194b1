// The generated program has to describe the indexed file as the shop's own
// programs do, which COPY the same three copylibs: where a reading would
// take a copylib otherwise than the compiler, a run that ends with status 0
// would have filed the records under other bytes, at another length, than
// the shop's programs read them. These cases are refused before anything is
// written; the copylibs the compiler and the reading take alike still run,
// and the shop's own program, compiled by cobc, reads back by its key each
// record kestril loaded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/binary.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

const std::string numbered_select =
    "000010 SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "000020     ORGANIZATION IS INDEXED\n"
    "000030     ACCESS MODE IS DYNAMIC\n"
    "000040     RECORD KEY IS CUST-ID\n"
    "000050     FILE STATUS IS CUST-STATUS.\n";
const std::string numbered_fd =
    "000010 FD  CUSTOMER-FILE\n"
    "000020     LABEL RECORDS ARE STANDARD.\n";
const std::string numbered_layout =
    "000010 01  CUSTOMER-RECORD.\n"
    "000020     05  CUST-ID             PIC X(6).\n"
    "000030     05  CUST-NAME           PIC X(20).\n";
const std::string records = "C00300BROWN, CHARLIE\nC00100SMITH, ALICE\n";

// Reads the file through the three copylibs and shows each record found by
// its key: the shop's view of what kestril wrote.
const std::string shop_program =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. SHOPREAD.\n"
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           COPY CUSTSEL.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "           COPY CUSTFD.\n"
    "           COPY CUSTREC.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01  CUST-STATUS             PIC XX.\n"
    "       PROCEDURE DIVISION.\n"
    "           OPEN INPUT CUSTOMER-FILE\n"
    "           DISPLAY \"OPEN \" CUST-STATUS\n"
    "           MOVE \"C00100\" TO CUST-ID\n"
    "           PERFORM READ-ONE\n"
    "           MOVE \"C00300\" TO CUST-ID\n"
    "           PERFORM READ-ONE\n"
    "           CLOSE CUSTOMER-FILE\n"
    "           STOP RUN.\n"
    "       READ-ONE.\n"
    "           READ CUSTOMER-FILE KEY IS CUST-ID\n"
    "               INVALID KEY DISPLAY \"NOT FOUND \" CUST-ID\n"
    "               NOT INVALID KEY DISPLAY \"FOUND \" CUST-ID \" \" CUST-NAME\n"
    "           END-READ.\n";

// A LOAD of data.txt into c.dat through the three copylibs, `options`
// before the run mode.
Outcome load_data(const TempDir& dir, std::vector<std::string> options = {},
                  const std::map<std::string, std::string>& environment = {}) {
  for (const char* argument : {"LOAD", "data.txt", "c.dat", "CUSTSEL", "CUSTFD", "CUSTREC"}) {
    options.emplace_back(argument);
  }
  return run_kestril_binary(dir.path(), options, "\n", environment);
}

// The option that chooses the lenient reading, or none.
std::vector<std::string> reading(bool lenient) {
  return lenient ? std::vector<std::string>{"--lenient"} : std::vector<std::string>{};
}

// The shop's program, compiled by cobc, opens c.dat and finds both records
// of data.txt by their key.
void expect_shop_finds_both(const TempDir& dir,
                            const std::map<std::string, std::string>& environment = {}) {
  const auto shop = run_shell(dir.path(), "cobc -x SHOPREAD.cbl && CUSTFILE=c.dat ./SHOPREAD",
                              "", environment);
  ASSERT_EQ(shop.exit_status, 0) << shop.out << shop.err;
  EXPECT_EQ(shop.out,
            "OPEN 00\n"
            "FOUND C00100 SMITH, ALICE        \n"
            "FOUND C00300 BROWN, CHARLIE      \n");
}

struct Copylibs {
  std::string name;
  std::string select = numbered_select;
  std::string fd = numbered_fd;
  std::string layout = numbered_layout;
};

void write_copylibs(const TempDir& dir, const Copylibs& c) {
  dir.write("CUSTSEL.cpy", c.select);
  dir.write("CUSTFD.cpy", c.fd);
  dir.write("CUSTREC.cpy", c.layout);
  dir.write("data.txt", records);
}

// A numbered copylib's column 7 marks lines the compiler does not take as
// program text (a debugging line, a comment page), or joins to the line
// before (a continuation). The default reading keeps columns 8-72 of them:
// the debugging line's field would shift the key, and the FD's clause make
// records of another length, while the run ends with status 0. And it
// moves an unnumbered line seven columns right, where a tab can reach the
// next tab stop and the text after it pass column 72, which the compiler
// cuts off: here the COMP-3 of an item whose period is on the next line,
// so that the item is 5 bytes long instead of 3.
TEST(ShopLayout, DefaultReadingRefusesLinesItWouldCopyOtherwise) {
  struct Case {
    Copylibs copylibs;
    std::string refused;  // the copylib and line named
  };
  const Case cases[] = {
      {{.name = "debugging line in the layout",
        .layout = "000010 01  CUSTOMER-RECORD.\n"
                  "000020D    05  CUST-TRACE          PIC X(4).\n"
                  "000030     05  CUST-ID             PIC X(6).\n"
                  "000040     05  CUST-NAME           PIC X(20).\n"},
       "copylib CUSTREC.cpy line 2: \"D\" in column 7 marks "},
      {{.name = "lower-case debugging line in the FD",
        .fd = "000010 FD  CUSTOMER-FILE\n"
              "000020d    RECORD CONTAINS 40 CHARACTERS\n"
              "000030     LABEL RECORDS ARE STANDARD.\n"},
       "copylib CUSTFD.cpy line 2: \"d\" in column 7 marks "},
      {{.name = "debugging key in the SELECT",
        .select = "000010 SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
                  "000020     ORGANIZATION IS INDEXED\n"
                  "000030     ACCESS MODE IS DYNAMIC\n"
                  "000040     RECORD KEY IS CUST-ID\n"
                  "000050D    ALTERNATE RECORD KEY IS CUST-NAME\n"
                  "000060     FILE STATUS IS CUST-STATUS.\n"},
       "copylib CUSTSEL.cpy line 5: \"D\" in column 7 marks "},
      {{.name = "comment page with text in the layout",
        .layout = "000010/    05  CUST-OLD            PIC X(4).\n"
                  "000020 01  CUSTOMER-RECORD.\n"
                  "000030     05  CUST-ID             PIC X(6).\n"
                  "000040     05  CUST-NAME           PIC X(20).\n"},
       "copylib CUSTREC.cpy line 1: \"/\" in column 7 marks "},
      {{.name = "continuation line in the layout",
        .layout = "000010 01  CUSTOMER-RECORD.\n"
                  "000020     05  CUST-ID             PIC X(6).\n"
                  "000030     05  CUST-NAME           PIC X(20) VALUE \"SMITH\n"
                  "000040-        \"\".\n"},
       "copylib CUSTREC.cpy line 4: \"-\" in column 7 marks "},
      {{.name = "tab past column 72 once moved",
        .select = "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
                  "               ORGANIZATION IS INDEXED\n"
                  "               ACCESS MODE IS DYNAMIC\n"
                  "               RECORD KEY IS CUST-ID\n"
                  "               FILE STATUS IS CUST-STATUS.\n",
        .fd = "       FD  CUSTOMER-FILE.\n",
        .layout = "       01  CUSTOMER-RECORD.\n"
                  "           05  CUST-ID             PIC X(6).\n"
                  "           05  CUST-NAME           PIC X(20).\n"
                  " \t\t\t\t\t    05 CUST-AMT PIC 9(5) COMP-3\n"
                  "                   SYNC.\n"},
       "copylib CUSTREC.cpy line 4: the line's tabs take its text past column 72 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copylibs.name);
    const TempDir dir;
    write_copylibs(dir, c.copylibs);
    const auto outcome = load_data(dir);
    EXPECT_EQ(outcome.exit_status, 8) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("Error: " + c.refused), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Run with --lenient"), std::string::npos) << outcome.out;
    EXPECT_FALSE(dir.exists("c.dat"));
    EXPECT_FALSE(dir.exists("KESTRILX.COB"));
  }
}

// The same copylibs with the marked lines as the compiler reads them: a
// comment page without text is blank to both, tabs that keep the text
// within column 72 move no word out of it, and --lenient leaves the
// debugging line out, as cobc does. The shop's program finds each record
// kestril loaded under its key.
TEST(ShopLayout, ShopProgramReadsWhatTheReadingsLoad) {
  struct Case {
    Copylibs copylibs;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {{.name = "comment page without text, default reading",
        .layout = "000010/\n" + numbered_layout},
       {}},
      {{.name = "tabs within column 72 once moved, default reading",
        .layout = "       01  CUSTOMER-RECORD.\n"
                  " \t05  CUST-ID\tPIC X(6).\n"
                  "\t    05  CUST-NAME\t\tPIC X(20).\n"},
       {}},
      {{.name = "debugging line, --lenient",
        .layout = "000010 01  CUSTOMER-RECORD.\n"
                  "000020D    05  CUST-TRACE          PIC X(4).\n"
                  "000030     05  CUST-ID             PIC X(6).\n"
                  "000040     05  CUST-NAME           PIC X(20).\n"},
       {"--lenient"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copylibs.name);
    const TempDir dir;
    write_copylibs(dir, c.copylibs);
    dir.write("SHOPREAD.cbl", shop_program);
    const auto load = load_data(dir, c.options);
    ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
    expect_shop_finds_both(dir);
  }
}

// A clause of the record's 01 entry applies to every item under it: the
// shop's programs lay the record out with it. Both readings put the
// generated 01 entry in place of the layout's, so the clause would be lost
// and the record laid out shorter, the key at other bytes: a LOAD that ends
// with status 0, and a file whose records the shop's program does not find
// by their keys. The default reading, which leaves the 01 line out whole,
// would also lose an entry written after the 01 entry on its line.
TEST(ShopLayout, RecordEntryClausesItsItemsTakeOverAreRefused) {
  const std::string select =
      "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
      "               ORGANIZATION IS INDEXED\n"
      "               ACCESS MODE IS DYNAMIC\n"
      "               RECORD KEY IS CUST-ID\n"
      "               FILE STATUS IS CUST-STATUS.\n";
  const std::string fd = "       FD  CUSTOMER-FILE.\n";
  const std::string items =
      "           05  CUST-AMT            PIC S9(5).\n"
      "           05  CUST-ID             PIC X(6).\n"
      "           05  CUST-NAME           PIC X(20).\n";
  struct Case {
    std::string name;
    std::string layout;
    // The exit status of each reading: 8 where it refuses the layout.
    int default_status;
    int lenient_status;
    std::string refused;
  };
  const Case cases[] = {
      {"SIGN LEADING SEPARATE",
       "       01  CUSTOMER-RECORD SIGN IS LEADING SEPARATE.\n" + items, 8, 8,
       "line 1: the first record's 01 entry declares SIGN, "},
      {"SIGN without its key word, over two lines",
       "       01  CUSTOMER-RECORD\n"
       "           TRAILING SEPARATE CHARACTER.\n" +
           items,
       // The default reading keeps the second line, which cobc refuses.
       1, 8, "line 2: the first record's 01 entry declares TRAILING, "},
      {"USAGE COMP-5 in lower case",
       "       01  customer-record usage comp-5.\n"
       "           05  CUST-AMT            PIC S9(5).\n"
       "           05  CUST-ID             PIC 9(6).\n"
       "           05  CUST-NAME           PIC 9(20).\n",
       8, 8, "line 1: the first record's 01 entry declares COMP-5, "},
      {"an item on the 01 line",
       "       01  CUSTOMER-RECORD.  05  CUST-AMT  PIC S9(5).\n"
       "           05  CUST-ID             PIC X(6).\n"
       "           05  CUST-NAME           PIC X(20).\n",
       // Read as words, the item after the 01 entry stays in the layout.
       8, 0, "line 1: the line of the first record's 01 entry holds more after the entry"},
  };
  for (const Case& c : cases) {
    for (const bool lenient : {false, true}) {
      SCOPED_TRACE(c.name + (lenient ? ", --lenient" : ", default reading"));
      const TempDir dir;
      dir.write("CUSTSEL.cpy", select);
      dir.write("CUSTFD.cpy", fd);
      dir.write("CUSTREC.cpy", c.layout);
      dir.write("data.txt", "+0001C00300BROWN, CHARLIE\n-0002C00100SMITH, ALICE\n");
      const auto outcome = load_data(dir, reading(lenient));
      const int status = lenient ? c.lenient_status : c.default_status;
      EXPECT_EQ(outcome.exit_status, status) << outcome.out << outcome.err;
      if (status != 8) continue;
      EXPECT_NE(outcome.out.find("Error: copylib CUSTREC.cpy " + c.refused), std::string::npos)
          << outcome.out;
      EXPECT_FALSE(dir.exists("c.dat"));
      EXPECT_FALSE(dir.exists("KESTRILX.COB"));
    }
  }
}

// Clauses of the 01 entry that change no item, and an elementary 01 whose
// clauses --lenient writes on the item it makes of it, still run; the shop's
// program finds each record by its key.
TEST(ShopLayout, RecordEntryClausesThatChangeNoItemRun) {
  struct Case {
    std::string name;
    std::string layout;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"IS GLOBAL and USAGE DISPLAY",
       "000010 01  CUSTOMER-RECORD IS GLOBAL USAGE DISPLAY.\n"
       "000020     05  CUST-ID             PIC X(6).\n"
       "000030     05  CUST-NAME           PIC X(20).\n",
       {}},
      {"SIGN on an item",
       "000010 01  CUSTOMER-RECORD.\n"
       "000020     05  CUST-ID             PIC X(6).\n"
       "000030     05  CUST-NAME           PIC X(20).\n"
       "000040     05  CUST-AMT            PIC S9(5) SIGN LEADING SEPARATE.\n",
       {"--lenient"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    write_copylibs(dir, {.name = c.name, .layout = c.layout});
    dir.write("SHOPREAD.cbl", shop_program);
    const auto load = load_data(dir, c.options);
    ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
    expect_shop_finds_both(dir);
  }
}

// The default reading takes a key clause up to two spaces in a row (a
// comma reads as a space) and passes over the 27 characters after it: an
// alternate key after a comma, or WITH DUPLICATES after two spaces, was left
// out of the generated file, whose LOAD ended with status 0 and made no
// alternate index, or one without duplicates; and of WITH NO DUPLICATES it
// took DUPLICATES alone, a key with duplicates; a key clause in a comment
// it took for a key. Refused; --lenient, which reads the SELECT as the
// compiler does, makes the one alternate index.
TEST(ShopLayout, KeyClausesTheDefaultReadingPassesOverAreRefused) {
  struct Case {
    std::string name;
    std::string key_lines;
    std::string refused;
  };
  const Case cases[] = {
      {"alternate key after a comma",
       "000040     RECORD KEY IS CUST-ID, ALTERNATE KEY IS CUST-NAME\n",
       "line 4: ALTERNATE KEY IS CUST-NAME stands right after another key clause"},
      {"duplicates after two spaces",
       "000040     RECORD KEY IS CUST-ID\n"
       "000050     ALTERNATE RECORD KEY IS CUST-NAME  WITH DUPLICATES\n",
       "line 5: WITH DUPLICATES stands right after another key clause"},
      // The DUPLICATES of it would be taken alone: a key with duplicates.
      {"no duplicates",
       "000040     RECORD KEY IS CUST-ID\n"
       "000050     ALTERNATE RECORD KEY IS CUST-NAME\n"
       "000060         WITH NO DUPLICATES\n",
       "line 6: NO DUPLICATES: the default reading would take DUPLICATES alone"},
      // A key commented out: the generated file's first alternate index
      // would be that of CUST-CITY, which the programs' file does not have,
      // and their reads by CUST-NAME would look in it.
      {"key clause commented out",
       "000040     RECORD KEY IS CUST-ID\n"
       "000050*    ALTERNATE RECORD KEY IS CUST-CITY\n"
       "000060     ALTERNATE RECORD KEY IS CUST-NAME\n",
       "line 5: ALTERNATE RECORD KEY IS CUST-CITY stands in a comment"},
  };
  for (const Case& c : cases) {
    for (const bool lenient : {false, true}) {
      SCOPED_TRACE(c.name + (lenient ? ", --lenient" : ", default reading"));
      const TempDir dir;
      write_copylibs(dir, {.name = c.name,
                           .select = "000010 SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
                                     "000020     ORGANIZATION IS INDEXED\n"
                                     "000030     ACCESS MODE IS DYNAMIC\n" +
                                     c.key_lines + "000090     FILE STATUS IS CUST-STATUS.\n"});
      const auto outcome = load_data(dir, reading(lenient));
      if (lenient) {
        EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
        EXPECT_TRUE(dir.exists("c.dat.1"));
        EXPECT_FALSE(dir.exists("c.dat.2"));
        continue;
      }
      EXPECT_EQ(outcome.exit_status, 8) << outcome.out << outcome.err;
      EXPECT_NE(outcome.out.find("Error: copylib CUSTSEL.cpy " + c.refused), std::string::npos)
          << outcome.out;
      EXPECT_FALSE(dir.exists("c.dat"));
      EXPECT_FALSE(dir.exists("KESTRILX.COB"));
    }
  }
}

// cobc's COPY tries a name's extensions in the order .CPY, .CBL, .COB (then
// .cpy, .cbl, .cob); the copylib search tries .COB, .CBL, .CPY. Where one
// place holds the name with two of them, the search would read another
// copylib than the shop's programs COPY: here one whose record has two
// bytes more before the key. Refused in both readings, for a copylib named
// on the command line and for one a copylib COPYs; the same text under
// both names runs, and the shop's program finds each record by its key.
TEST(ShopLayout, CopylibTheCompilerWouldNotTakeIsRefused) {
  const std::string shifted_layout =
      "000010 01  CUSTOMER-RECORD.\n"
      "000020     05  CUST-PFX            PIC X(2).\n"
      "000030     05  CUST-ID             PIC X(6).\n"
      "000040     05  CUST-NAME           PIC X(20).\n";
  const std::string keys_select =
      "000010 SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
      "000020     ORGANIZATION IS INDEXED\n"
      "000030     ACCESS MODE IS DYNAMIC\n"
      "000040     COPY CUSTKEYS.\n"
      "000050     FILE STATUS IS CUST-STATUS.\n";
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // beside CUSTFD.cpy
    std::vector<std::string> options;
    std::string refused;  // empty: the run goes on
  };
  const Case cases[] = {
      {"layout as .COB and .CPY",
       {{"CUSTSEL.cpy", numbered_select},
        {"CUSTREC.COB", shifted_layout},
        {"CUSTREC.CPY", numbered_layout}},
       {},
       "copylib CUSTREC.COB was found for the name CUSTREC, but CUSTREC.CPY is there too"},
      {"layout as .cbl and .cpy, --lenient",
       {{"CUSTSEL.cpy", numbered_select},
        {"CUSTREC.cbl", shifted_layout},
        {"CUSTREC.cpy", numbered_layout}},
       {"--lenient"},
       "copylib CUSTREC.cbl was found for the name CUSTREC, but CUSTREC.cpy is there too"},
      {"copied key clauses as .CBL and .CPY, --lenient",
       {{"CUSTSEL.cpy", keys_select},
        {"CUSTKEYS.CBL", "000010     RECORD KEY IS CUST-NAME\n"},
        {"CUSTKEYS.CPY", "000010     RECORD KEY IS CUST-ID\n"},
        {"CUSTREC.cpy", numbered_layout}},
       {"--lenient"},
       "copylib CUSTKEYS.CBL was found for the name CUSTKEYS, but CUSTKEYS.CPY is there too"},
      {"the same layout as .COB and .CPY",
       {{"CUSTSEL.cpy", numbered_select},
        {"CUSTREC.COB", numbered_layout},
        {"CUSTREC.CPY", numbered_layout}},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    dir.write("CUSTFD.cpy", numbered_fd);
    for (const auto& [name, text] : c.files) dir.write(name, text);
    dir.write("data.txt", records);
    dir.write("SHOPREAD.cbl", shop_program);
    const auto load = load_data(dir, c.options);
    if (!c.refused.empty()) {
      EXPECT_EQ(load.exit_status, 8) << load.out << load.err;
      EXPECT_NE(load.out.find("Error: " + c.refused + ", with other text, and the compiler's"),
                std::string::npos)
          << load.out;
      EXPECT_FALSE(dir.exists("c.dat"));
      EXPECT_FALSE(dir.exists("KESTRILX.COB"));
      continue;
    }
    ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
    expect_shop_finds_both(dir);
  }
}

// cobc 3.1.2 looks for a COPY name in COB_COPY_DIR before the COBCPY
// directories; the copylib search looks in COBCPY first. A record layout in
// both, with other text, would be read from COBCPY while the shop's
// programs are compiled with the one in COB_COPY_DIR: refused in both
// readings. The same text in both runs, and the shop's program, compiled
// with the same variables, finds each record by its key.
TEST(ShopLayout, CopylibInCobCopyDirTooIsRefused) {
  const std::string shifted_layout =
      "000010 01  CUSTOMER-RECORD.\n"
      "000020     05  CUST-PFX            PIC X(2).\n"
      "000030     05  CUST-ID             PIC X(6).\n"
      "000040     05  CUST-NAME           PIC X(20).\n";
  for (const bool same_text : {false, true}) {
    for (const bool lenient : {false, true}) {
      SCOPED_TRACE(std::string(same_text ? "same text" : "other text") +
                   (lenient ? ", --lenient" : ", default reading"));
      const TempDir dir;
      dir.write("CUSTSEL.cpy", numbered_select);
      dir.write("CUSTFD.cpy", numbered_fd);
      dir.write("data.txt", records);
      dir.write("SHOPREAD.cbl", shop_program);
      dir.write("shop/CUSTREC.cpy", numbered_layout);
      dir.write("system/CUSTREC.cpy", same_text ? numbered_layout : shifted_layout);
      const std::map<std::string, std::string> environment = {
          {"COBCPY", (dir / "shop").string()}, {"COB_COPY_DIR", (dir / "system").string()}};
      const auto load = load_data(dir, reading(lenient), environment);
      if (!same_text) {
        EXPECT_EQ(load.exit_status, 8) << load.out << load.err;
        EXPECT_NE(load.out.find("Error: copylib " + (dir / "shop/CUSTREC.cpy").string() +
                                " was found for the name CUSTREC, but " +
                                (dir / "system/CUSTREC.cpy").string() + " is there too"),
                  std::string::npos)
            << load.out;
        EXPECT_FALSE(dir.exists("c.dat"));
        continue;
      }
      ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
      expect_shop_finds_both(dir, environment);
    }
  }
}

// A table DEPENDING ON a count: the text format's program copies the layout
// under both of its records, where the compiler refuses the count's name as
// ambiguous. The default reading says so and points to --lenient, which
// loads the file the shop's program reads; a DEPENDING in a comment is no
// table.
TEST(ShopLayout, ATableDependingOnACountPointsTheDefaultReadingToLenient) {
  const TempDir dir;
  write_copylibs(dir, {.name = "depending",
                       .layout = "000010 01  CUSTOMER-RECORD.\n"
                                 "000020*    a table DEPENDING ON the count below\n"
                                 "000030     05  CUST-ID             PIC X(6).\n"
                                 "000040     05  CUST-NAME           PIC X(20).\n"
                                 "000050     05  CUST-COUNT          PIC 9.\n"
                                 "000060     05  CUST-TAG OCCURS 0 TO 2 DEPENDING ON CUST-COUNT\n"
                                 "000070                             PIC X(2).\n"});
  dir.write("data.txt", "C00300BROWN, CHARLIE        1T1\nC00100SMITH, ALICE          0\n");
  dir.write("SHOPREAD.cbl", shop_program);
  const auto standard = load_data(dir);
  EXPECT_NE(standard.exit_status, 0);
  EXPECT_NE(standard.err.find("kestril: note: copylib CUSTREC.cpy line 6: a table DEPENDING ON a "
                              "count, whose name the two copies of the layout in the generated "
                              "program make ambiguous, which the compiler refuses; try "
                              "--lenient"),
            std::string::npos)
      << standard.err;
  const auto load = load_data(dir, reading(true));
  ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
  EXPECT_EQ(load.err.find("DEPENDING ON a count"), std::string::npos) << load.err;
  expect_shop_finds_both(dir);
}

}  // namespace
}  // namespace kestril::testing
