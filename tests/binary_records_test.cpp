// Records that are not text, through the real compiler: a stock file
// written by a shop's own program (tests/binary_records/SHOP.cbl), whose
// COMP, COMP-5 and COMP-3 fields put line feeds, carriage returns and NUL
// bytes into its records. The shop program also reads a file along each of
// its keys, so that a file kestril loaded is proven by the program that
// uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"
#include "support/source.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

namespace fs = std::filesystem;

const fs::path corpus_dir = fs::path(KESTRIL_SOURCE_DIR) / "tests" / "binary_records";
constexpr std::size_t record_length = 19;  // the bytes of SHOPREC's record
constexpr std::size_t stock_records = 48;

const std::vector<std::string> stock = {"SHOPSEL", "NOFD", "SHOPREC"};

// The shop program, compiled once for every test.
const fs::path& shop_program() {
  static const TempDir build;
  static const fs::path program = [] {
    for (const char* name : {"SHOP.cbl", "SHOPSEL.cpy", "SHOPREC.cpy"}) {
      fs::copy_file(corpus_dir / name, build / name);
    }
    const Outcome compiled = run_shell(build.path(), "timeout 120 cobc -x SHOP.cbl");
    EXPECT_EQ(compiled.exit_status, 0) << compiled.err;
    return build / "SHOP";
  }();
  return program;
}

// A directory with the copylibs and the shop program, where the shop has
// written its stock file, stock.dat (and stock.dat.1).
struct Shop {
  TempDir dir;

  Shop() {
    for (const char* name : {"SHOPSEL.cpy", "SHOPREC.cpy"}) {
      fs::copy_file(corpus_dir / name, dir / name);
    }
    fs::copy_file(shop_program(), dir / "SHOP");
    EXPECT_EQ(shop("WRITE").exit_status, 0);
  }

  Outcome shop(const std::string& mode) const {
    return run_shell(dir.path(), "timeout 60 ./SHOP " + mode);
  }

  // The records along each key, as the shop program reads them from stock.dat.
  std::map<std::string, std::string> read_along_every_key() const {
    const Outcome read = shop("READ");
    EXPECT_EQ(read.exit_status, 0) << read.out << read.err;
    return {{"by-no", dir.read("by-no.out")}, {"by-name", dir.read("by-name.out")}};
  }

  Outcome kestril(const std::vector<std::string>& words,
                  const std::map<std::string, std::string>& environment = {}) const {
    Job job = Job::of(words, stock);
    job.environment = environment;
    return job.through_binary(dir);
  }

  // The stock file's two files, byte for byte.
  std::string indexed_files() const { return dir.read("stock.dat") + dir.read("stock.dat.1"); }
};

// The lines of standard error that are kestril's own, the layout note left out.
std::vector<std::string> reports(const Outcome& outcome) {
  std::vector<std::string> lines;
  for (const std::string& line : split_lines(outcome.err)) {
    if (line.starts_with("kestril: ") && !line.starts_with("kestril: note: ")) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(BinaryRecords, TextDumpOfARecordHoldingALineEndIsRefusedAndWritesNothing) {
  const Shop shop;
  shop.dir.write("dump.txt", "an earlier dump\n");
  const Outcome outcome = shop.kestril({"DUMP", "stock.dat", "dump.txt"});
  EXPECT_EQ(outcome.exit_status, 43);
  const std::vector<std::string> lines = reports(outcome);
  ASSERT_EQ(lines.size(), 1u) << outcome.err;
  // Item 2 is the first in key order whose packed price ends in x"0D".
  EXPECT_TRUE(lines[0].starts_with(
      "kestril: DUMP not run: record 3 of stock.dat (in key order; primary key x\"0002\") "
      "holds a carriage return (x\"0D\"), and 24 more records hold such bytes."))
      << lines[0];
  EXPECT_NE(lines[0].find("Use --format=fixed, or set COB_LS_NULLS=TRUE for this DUMP and for "
                          "the LOAD that reads it back; dump.txt was not written"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(shop.dir.read("dump.txt"), "an earlier dump\n");
  EXPECT_EQ(outcome.out.find("End of job"), std::string::npos);
}

TEST(BinaryRecords, FixedDumpLoadDumpGivesTheSameBytesAndTheShopReadsEveryKey) {
  const Shop shop;
  const auto written_by_shop = shop.read_along_every_key();
  ASSERT_EQ(written_by_shop.at("by-no").size(), stock_records * record_length);

  const Outcome dump = shop.kestril({"--format=fixed", "DUMP", "stock.dat", "dump.bin"});
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_NE(dump.out.find("0000048 records written to dump.bin"), std::string::npos);
  EXPECT_TRUE(reports(dump).empty()) << dump.err;
  // In key order, every byte: what the shop reads along its primary key.
  const std::string dumped = shop.dir.read("dump.bin");
  EXPECT_EQ(dumped, written_by_shop.at("by-no"));

  fs::remove(shop.dir / "stock.dat");
  fs::remove(shop.dir / "stock.dat.1");
  const Outcome load = shop.kestril({"--format=fixed", "LOAD", "dump.bin", "stock.dat"});
  ASSERT_EQ(load.exit_status, 0) << load.err;
  EXPECT_NE(load.out.find("0000048 records loaded to stock.dat"), std::string::npos);
  EXPECT_EQ(shop.read_along_every_key(), written_by_shop);

  const Outcome again =
      shop.kestril({"--lenient", "--format=fixed", "DUMP", "stock.dat", "again.bin"});
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(shop.dir.read("again.bin"), dumped);
}

TEST(BinaryRecords, UnderCobLsNullsTheTextDumpEndsWellAndLoadsBackTheSameRecords) {
  const Shop shop;
  const auto written_by_shop = shop.read_along_every_key();
  const std::map<std::string, std::string> nulls = {{"COB_LS_NULLS", "TRUE"}};

  const Outcome dump = shop.kestril({"DUMP", "stock.dat", "dump.txt"}, nulls);
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_TRUE(reports(dump).empty()) << dump.err;
  // Escaped line feeds make more lines than records: the check does not
  // count them.
  const std::string text = shop.dir.read("dump.txt");
  EXPECT_GT(split_lines(text).size(), stock_records);

  fs::remove(shop.dir / "stock.dat");
  fs::remove(shop.dir / "stock.dat.1");
  const Outcome load = shop.kestril({"LOAD", "dump.txt", "stock.dat"}, nulls);
  ASSERT_EQ(load.exit_status, 0) << load.err;
  EXPECT_NE(load.out.find("0000048 records loaded to stock.dat"), std::string::npos);
  EXPECT_EQ(shop.read_along_every_key(), written_by_shop);

  // Without the setting the same text file would lose bytes: it is refused.
  const Outcome plain = shop.kestril({"LOAD", "dump.txt", "stock.dat"});
  EXPECT_EQ(plain.exit_status, 44) << plain.err;
}

TEST(BinaryRecords, TextLineWithACarriageReturnInsideIsRefusedWithTheFileUnchanged) {
  const Shop shop;
  const std::string before = shop.indexed_files();
  // A CR LF line end is a line end; the carriage return of line 3 is not.
  shop.dir.write("more.txt", std::string("\x01\x00", 2) + "ITEM 256\r\n" +
                                 std::string("\x01\x01", 2) + "ITEM 257\n" +
                                 std::string("\x01\x02", 2) + "ITE\rM 258\n");
  for (const char* mode : {"APPEND", "LOAD"}) {
    const Outcome outcome = shop.kestril({mode, "more.txt", "stock.dat"});
    EXPECT_EQ(outcome.exit_status, 44) << mode;
    const std::vector<std::string> lines = reports(outcome);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_TRUE(lines[0].starts_with(
        std::string("kestril: ") + mode +
        " not run: more.txt line 3 holds a carriage return (x\"0D\") at byte offset 28 that "
        "does not end the line; the runtime would drop it and shift the rest of the record."))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with("nothing was run, and stock.dat was not touched")) << lines[0];
    EXPECT_EQ(shop.indexed_files(), before) << mode;
    EXPECT_FALSE(shop.dir.exists("stock.dat.kestril-kept"));
  }
}

// Text files whose records the checks cannot hold before the run are
// refused with the indexed file unchanged: a NUL before a letter, which
// COB_LS_NULLS never writes, so that the runtime would drop it; a pipe,
// text or fixed, which cannot be read ahead of the program; and a
// directory, which the runtime reads as a file without records (a LOAD of
// it emptied the indexed file with status 0).
TEST(BinaryRecords, TextFilesTheChecksCannotHoldAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::map<std::string, std::string> environment;
    std::string refusal;
  };
  const Case cases[] = {
      {"a NUL that COB_LS_NULLS never writes",
       {"LOAD", "nul.txt", "stock.dat"},
       {{"COB_LS_NULLS", "TRUE"}},
       "kestril: LOAD not run: nul.txt line 2 holds a NUL byte (x\"00\") at byte offset 16 "
       "before a byte that COB_LS_NULLS never escapes"},
      {"a text file that is a pipe",
       {"APPEND", "pipe.txt", "stock.dat"},
       {},
       "kestril: APPEND not run: pipe.txt is a pipe, not a regular file"},
      {"a fixed file that is a pipe",
       {"--format=fixed", "LOAD", "pipe.txt", "stock.dat"},
       {},
       "kestril: LOAD not run: pipe.txt is a pipe, not a regular file"},
      {"a text file that is a directory",
       {"LOAD", "adir", "stock.dat"},
       {},
       "kestril: LOAD not run: adir is a directory, not a text file: the runtime would read it "
       "as a file without records"},
      {"a fixed file that is a directory",
       {"--format=fixed", "APPEND", "adir", "stock.dat"},
       {},
       "kestril: APPEND not run: adir is a directory, not a text file"},
  };
  for (const Case& c : cases) {
    const Shop shop;
    const std::string before = shop.indexed_files();
    shop.dir.write("nul.txt", std::string("\x01\x02", 2) + "ITEM 258\n" +
                                  std::string("\x01\x03", 2) + "ITE" + std::string(1, '\0') +
                                  "M 259\n");
    ASSERT_EQ(run_shell(shop.dir.path(), "mkfifo pipe.txt && mkdir adir").exit_status, 0);
    const Outcome outcome = shop.kestril(c.words, c.environment);
    EXPECT_EQ(outcome.exit_status, 44) << c.name << outcome.err;
    const std::vector<std::string> lines = reports(outcome);
    ASSERT_EQ(lines.size(), 1u) << c.name << outcome.err;
    EXPECT_TRUE(lines[0].starts_with(c.refusal)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("nothing was run, and stock.dat was not touched")) << lines[0];
    EXPECT_EQ(shop.indexed_files(), before) << c.name;
  }
}

TEST(BinaryRecords, FixedAppendAddsItsRecords) {
  const Shop shop;
  ASSERT_EQ(shop.kestril({"--format=fixed", "DUMP", "stock.dat", "all.bin"}).exit_status, 0);
  const std::string all = shop.dir.read("all.bin");
  const std::size_t first_part = 40 * record_length;
  shop.dir.write("first.bin", all.substr(0, first_part));
  shop.dir.write("rest.bin", all.substr(first_part));

  const Outcome load = shop.kestril({"--format=fixed", "LOAD", "first.bin", "new.dat"});
  ASSERT_EQ(load.exit_status, 0) << load.err;
  const Outcome append = shop.kestril({"--format=fixed", "APPEND", "rest.bin", "new.dat"});
  ASSERT_EQ(append.exit_status, 0) << append.err;
  EXPECT_NE(append.out.find("0000008 records loaded to new.dat"), std::string::npos);
  ASSERT_EQ(shop.kestril({"--format=fixed", "DUMP", "new.dat", "new.bin"}).exit_status, 0);
  EXPECT_EQ(shop.dir.read("new.bin"), all);
}

TEST(BinaryRecords, FixedFileOfNoWholeNumberOfRecordsIsRefused) {
  const Shop shop;
  const std::string before = shop.indexed_files();
  shop.dir.write("part.bin", std::string(2 * record_length + 9, 'A'));
  for (const char* mode : {"LOAD", "APPEND"}) {
    const Outcome outcome = shop.kestril({"--format=fixed", mode, "part.bin", "stock.dat"});
    EXPECT_EQ(outcome.exit_status, 44) << mode;
    const std::vector<std::string> lines = reports(outcome);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_TRUE(lines[0].starts_with(std::string("kestril: ") + mode +
                                     " not run: part.bin holds 47 bytes, which is no whole "
                                     "number of records of 19 bytes (2 records and 9 bytes "
                                     "more)"))
        << lines[0];
    EXPECT_EQ(shop.indexed_files(), before) << mode;
  }
}

// A fixed DUMP with a layout whose key is a byte shorter or longer than the
// file's is refused before it runs, so that no file of records cut at the
// wrong length is written.
TEST(BinaryRecords, FixedDumpWithALayoutThatDoesNotMatchIsRefused) {
  struct Case {
    const char* layout;
    const char* key;
    const char* filler;
    std::string refusal;
  };
  const Case cases[] = {
      {"SHORTREC", "X", "X(8)",
       "kestril: DUMP refused: the record layout's primary key STOCK-NO is 1 byte long, but the "
       "keys of stock.dat are 2 bytes long: the record layout does not match the indexed file; "
       "nothing was run"},
      {"LONGREC", "X(3)", "X(6)",
       "kestril: DUMP refused: the record layout's primary key STOCK-NO is 3 bytes long, but "
       "the keys of stock.dat are 2 bytes long: the record layout does not match the indexed "
       "file; nothing was run"},
  };
  for (const Case& c : cases) {
    const Shop shop;
    shop.dir.write(std::string(c.layout) + ".cpy",
                   std::string("       01  STOCK-RECORD.\n           05  STOCK-NO  PIC ") + c.key +
                       ".\n           05  FILLER    PIC " + c.filler +
                       ".\n           05  STOCK-NAME PIC X(10).\n");
    const Outcome outcome = run_in(shop.dir, {"--format=fixed", "DUMP", "stock.dat", "dump.bin"},
                                   {"SHOPSEL", "NOFD", c.layout});
    EXPECT_EQ(outcome.exit_status, 46) << c.layout << outcome.err;
    const std::vector<std::string> lines = reports(outcome);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_EQ(lines[0], c.refusal);
    EXPECT_FALSE(std::filesystem::exists(shop.dir.path() / "dump.bin")) << c.layout;
  }
}

// A record of spaces or of NUL bytes is a record in a file of fixed
// records: it is loaded, where a text LOAD skips such a line as blank.
TEST(BinaryRecords, FixedLoadTakesRecordsOfSpacesAndOfNulBytes) {
  const Shop shop;
  const std::string records = std::string(record_length, ' ') + std::string(record_length, '\0') +
                              std::string("\x01\x00", 2) + std::string(record_length - 2, 'X');
  shop.dir.write("odd.bin", records);
  const Outcome load = shop.kestril({"--format=fixed", "LOAD", "odd.bin", "odd.dat"});
  ASSERT_EQ(load.exit_status, 0) << load.err;
  EXPECT_NE(load.out.find("0000003 records loaded to odd.dat"), std::string::npos);
  ASSERT_EQ(shop.kestril({"--format=fixed", "DUMP", "odd.dat", "odd-dump.bin"}).exit_status, 0);
  // In key order: NUL bytes, then x"0100", then spaces.
  EXPECT_EQ(shop.dir.read("odd-dump.bin"),
            records.substr(record_length) + records.substr(0, record_length));
}

// A text DUMP of a record of all spaces (an empty line) or of all NUL bytes
// (a line of them) is refused, with or without COB_LS_NULLS: the LOAD would
// skip the line as blank, and the record would be lost between two runs
// that both ended with 0. A record of NULs and spaces is written and comes
// back.
TEST(BinaryRecords, TextDumpOfARecordALoadWouldSkipIsRefused) {
  const std::string spaces(record_length, ' ');
  const std::string nuls(record_length, '\0');
  const std::string other = std::string("\x01\x00", 2) + std::string(record_length - 2, 'X');
  struct Case {
    const char* name;
    std::string records;
    std::map<std::string, std::string> environment;
    std::string refusal;  // the start of the line; empty where the DUMP runs
  };
  const Case cases[] = {
      {"Nuls", nuls + other, {},
       "kestril: DUMP not run: record 1 of odd.dat (in key order; primary key x\"0000\") is all "
       "low-values (x\"00\"). A LOAD skips such a line as blank"},
      {"Spaces", spaces + other, {},
       "kestril: DUMP not run: record 2 of odd.dat (in key order; primary key x\"2020\") is all "
       "spaces. A LOAD skips such a line as blank"},
      {"BothUnderCobLsNulls", spaces + nuls + other, {{"COB_LS_NULLS", "TRUE"}},
       "kestril: DUMP not run: record 1 of odd.dat (in key order; primary key x\"0000\") is all "
       "low-values (x\"00\"), and 1 more record is all spaces or low-values. A LOAD skips such "
       "a line as blank"},
      {"NulsAndSpaces", std::string(2, '\0') + std::string(record_length - 2, ' ') + other, {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shop shop;
    shop.dir.write("odd.bin", c.records);
    ASSERT_EQ(shop.kestril({"--format=fixed", "LOAD", "odd.bin", "odd.dat"}).exit_status, 0);

    const Outcome dump = shop.kestril({"DUMP", "odd.dat", "dump.txt"}, c.environment);

    if (c.refusal.empty()) {
      ASSERT_EQ(dump.exit_status, 0) << dump.err;
      const Outcome load = shop.kestril({"LOAD", "dump.txt", "back.dat"}, c.environment);
      ASSERT_EQ(load.exit_status, 0) << load.err;
      ASSERT_EQ(shop.kestril({"--format=fixed", "DUMP", "back.dat", "back.bin"}).exit_status, 0);
      EXPECT_EQ(shop.dir.read("back.bin"), c.records);
      continue;
    }
    EXPECT_EQ(dump.exit_status, 43);
    const std::vector<std::string> lines = reports(dump);
    ASSERT_EQ(lines.size(), 1u) << dump.err;
    EXPECT_TRUE(lines[0].starts_with(c.refusal)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("Use --format=fixed; dump.txt was not written")) << lines[0];
    EXPECT_FALSE(shop.dir.exists("dump.txt"));
  }
}

TEST(BinaryRecords, FixedRecordsOfVaryingLengthAreRefused) {
  const Shop shop;
  shop.dir.write("VARSEL.cpy", indexed_select("STOCK-FILE", "STOCK-NO"));
  shop.dir.write("VARFD.cpy",
                 "       FD  STOCK-FILE\n"
                 "           RECORD CONTAINS 10 TO 19 CHARACTERS.\n");
  shop.dir.write("in.bin", std::string(2 * record_length, 'A'));
  const Outcome outcome = run_in(shop.dir, {"--format=fixed", "LOAD", "in.bin", "var.dat"},
                                 {"VARSEL", "VARFD", "SHOPREC"});
  EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
  EXPECT_NE(outcome.out.find("Error: --format=fixed takes records of one length, and this record "
                             "layout's records run from 10 to 19 bytes"),
            std::string::npos)
      << outcome.out;
  EXPECT_FALSE(shop.dir.exists("var.dat"));
}

// The source a format gives, with argument 7: --format=text is the default
// exactly; --format=fixed changes only the text file's SELECT and drops the
// skip of blank records; the options combine in either order.
TEST(BinaryRecords, FormatOptionChoosesTheTextFileOfTheGeneratedProgram) {
  const Shop shop;
  const auto source = [&shop](std::vector<std::string> options) {
    options.insert(options.end(), {"LOAD", "in.txt", "stock.dat"});
    Job job = Job::of(options, stock);
    job.words->push_back("out.cob");
    job.input = "";
    const Outcome outcome = job.through_binary(shop.dir);
    EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
    return shop.dir.read("out.cob");
  };
  const std::string standard = source({});
  EXPECT_EQ(source({"--format=text"}), standard);
  std::string expected = standard;
  const std::string line_sequential = "ORGANIZATION IS LINE SEQUENTIAL.";
  expected.replace(expected.find(line_sequential), line_sequential.size(),
                   "ORGANIZATION IS SEQUENTIAL.");
  const std::string skip =
      "           IF  SEQ-RECORD = SPACES OR LOW-VALUES\n               GO TO 000-LOOP.\n";
  ASSERT_NE(expected.find(skip), std::string::npos);
  expected.erase(expected.find(skip), skip.size());
  EXPECT_EQ(source({"--format=fixed"}), expected);
  EXPECT_EQ(source({"--format=fixed", "--lenient"}), source({"--lenient", "--format=fixed"}));

  for (const char* word : {"xml", "", "TEXT", "fixed "}) {
    Job job = Job::of({std::string("--format=") + word, "DUMP", "stock.dat", "x.txt"}, stock);
    job.input = "";
    const Outcome outcome = job.through_binary(shop.dir);
    EXPECT_EQ(outcome.exit_status, 8) << word;
    EXPECT_NE(outcome.out.find(std::string("\nError: unknown format --format=") + word +
                               " (the formats are text, fixed, csv, jsonl)\n"),
              std::string::npos)
        << outcome.out;
  }
}

}  // namespace
}  // namespace kestril::testing
