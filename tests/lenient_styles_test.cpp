// Copylibs as shops write them, read with --lenient. Each directory under
// tests/lenient/ holds one shop's style: a SELECT copylib, an FD copylib (or
// none), a record layout copylib, a small program of the shop's own that
// COPYs them where such a program would (SHOP.cbl; a style without one uses
// the customer inquiry of tests/lenient/SHOP.cbl), and a text file of records
// with their keys out of order (more.txt is a second batch for APPEND).
//
// A style is only a case when cobc compiles the shop's program: whatever
// cobc takes there, kestril --lenient has to turn into a program that loads,
// appends and dumps the records in key order. Where the default reading
// takes the style too, both readings have to write the same source. Where
// the shop's program lists the file along each of its keys (the table
// `walks`), it does so on the file kestril loaded, and finds every record
// along every key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/binary.hpp"
#include "support/source.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

const std::filesystem::path corpus_dir =
    std::filesystem::path(KESTRIL_SOURCE_DIR) / "tests" / "lenient";

// No compile or job of a case may stall the suite.
const std::string time_limit = "timeout 300 ";

// Where in a record a key's bytes lie: offset from 0, length.
struct KeyPart {
  std::size_t offset;
  std::size_t length;
};

enum class DefaultReading { takes_it, not_checked };

struct Style {
  Style(std::string dir, std::string select, std::string fd, std::string layout,
        std::vector<KeyPart> primary_key,
        DefaultReading default_reading = DefaultReading::not_checked, std::string refused = "")
      : dir(std::move(dir)),
        select(std::move(select)),
        fd(std::move(fd)),
        layout(std::move(layout)),
        primary_key(std::move(primary_key)),
        default_reading(default_reading),
        refused(std::move(refused)) {}

  std::string dir;
  std::string select;
  std::string fd;  // NOFD for none
  std::string layout;
  std::vector<KeyPart> primary_key;  // split keys have several parts
  DefaultReading default_reading;
  std::string refused;  // a fragment of the message, for styles kestril refuses
};

const KeyPart customer_id{0, 6};

const Style styles[] = {
    // One clause per line, single spaces: what the default reading was made for.
    {"plain", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}, DefaultReading::takes_it},
    // Sequence numbers, program name in 73-80, "*" comments: numbered copylibs
    // the default reading reduces to columns 8-72.
    {"plain-numbered", "CUSTSEL", "NOFD", "CUSTREC", {customer_id}, DefaultReading::takes_it},
    // The key as an elementary 01 after the record it overlays.
    {"key-as-second-01", "PARTSEL", "NOFD", "PARTREC", {{0, 8}}, DefaultReading::takes_it},
    // Clauses aligned in columns: RECORD KEY           IS CUST-ID.
    {"aligned", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Levels written 1 and 5.
    {"level-1", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // WITH DUPLICATES on the key's own line, two alternate keys.
    {"dups-on-key-line", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // RECORD CUST-ID, ALTERNATE KEY IS without RECORD, DUPLICATES alone.
    {"alternate-key", "CUSTSEL", "NOFD", "CUSTREC", {customer_id}, DefaultReading::takes_it},
    // "*" comments in column 7 of unnumbered copylibs, one of them holding " 01 ".
    {"column7-comments", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Numbered copylibs with "/" and "D" lines; the D lines are comments to cobc.
    {"numbered-indicators", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // A comment block and one clause per line: SELECT and FD over ten lines.
    {"long-select", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Keys qualified by groups inside the layout (OF and IN); the default
    // reading's " OF ISAM-FILE" after them qualifies them further.
    {"qualified-group", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}, DefaultReading::takes_it},
    // Keys qualified by the layout's own 01 record.
    {"qualified-record", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Commas and semicolons between clauses, several clauses to a line.
    {"separators", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // The whole record is one elementary 01, and it is the key.
    {"elementary-01-key", "STOPSEL", "STOPFD", "STOPREC", {{0, 10}}},
    // An alternate key with SUPPRESS WHEN SPACES.
    {"suppress", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // RECORD VARYING ... DEPENDING ON a field of the shop program's working storage.
    {"varying-depending", "ORDSEL", "ORDFD", "ORDREC", {{0, 8}}},
    // The FD copylib carries the record description after the FD's period.
    {"fd-with-record", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // BLOCK CONTAINS, LABEL RECORDS, VALUE OF, DATA RECORD IS.
    {"block-label-data", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Copylibs that switch to free format (>>SOURCE [FORMAT] [IS] FREE).
    {"free-format", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Indentation and alignment with tab characters.
    {"tabs", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Everything in lower case, the copylib files' names too; the default
    // reading upper-cases the SELECT and FD and copies the layout as it is.
    {"lower-case", "custsel", "custfd", "custrec", {customer_id}, DefaultReading::takes_it},
    // Split keys: CUST-KEY = CUST-REP CUST-ID, and SOURCE IS.
    {"split-key", "CUSTSEL", "CUSTFD", "CUSTREC", {{49, 4}, customer_id}},
    // Commas and semicolons with no space after them, as separators; a
    // comma inside a PICTURE string (ZZ,ZZ9) is part of it.
    {"no-space-separators", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // FD ... IS GLOBAL, the file shared with a nested program.
    {"global-fd", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // FD ... IS EXTERNAL, the file shared by the programs of a run unit.
    {"external-fd", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // OCCURS ... DEPENDING ON and RENAMES ... THRU naming items of the layout,
    // one qualified by the layout's own 01 record.
    {"layout-references", "ORDSEL", "ORDFD", "ORDREC", {{0, 8}}},
    // COPY statements in the SELECT, FD and record layout copylibs, with
    // REPLACING (pseudo-text, LEADING) and a library (COPY ... IN COMMON).
    {"nested-copy", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // Four alternate keys, each WITH DUPLICATES and SUPPRESS WHEN: thirteen
    // key lines.
    {"many-keys", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}},
    // RECORD KEY IS the layout's 01 group: the key is the whole record.
    {"whole-record-key", "COXSEL", "COXFD", "COXREC", {{0, 20}}},
    // COMP and COMP-5 fields, here holding printable bytes only.
    {"binary-fields", "CUSTSEL", "CUSTFD", "CUSTREC", {customer_id}, DefaultReading::takes_it},
    // cobc takes a line sequential file; kestril is for indexed files only.
    {"not-indexed",
     "CUSTSEL",
     "CUSTFD",
     "CUSTREC",
     {customer_id},
     DefaultReading::not_checked,
     "Error: SELECT statement is not for indexed file!"},
};

// The non-empty lines of a text file, without trailing spaces: its records
// as a LOAD takes them (blank lines skipped) or a DUMP writes them.
std::vector<std::string> nonblank_records_of(const std::string& text) {
  std::vector<std::string> records;
  for (const std::string& line : split_lines(text)) {
    if (!line.empty()) records.push_back(trimmed(line));
  }
  return records;
}

// The bytes of `key` in `record`, a record cut short filled out with spaces.
std::string key_bytes_of(const std::string& record, const std::vector<KeyPart>& key) {
  std::string bytes;
  for (const KeyPart& part : key) {
    std::string padded_record = record;
    padded_record.resize(std::max(record.size(), part.offset + part.length), ' ');
    bytes += padded_record.substr(part.offset, part.length);
  }
  return bytes;
}

// `records` in the order of the key's bytes.
std::vector<std::string> in_key_order(std::vector<std::string> records,
                                      const std::vector<KeyPart>& key) {
  auto key_of = [&key](const std::string& record) { return key_bytes_of(record, key); };
  std::stable_sort(
      records.begin(), records.end(),
      [&key_of](const std::string& a, const std::string& b) { return key_of(a) < key_of(b); });
  return records;
}

std::string seven_digits(std::size_t count) {
  const std::string digits = std::to_string(count);
  return std::string(7 - std::min<std::size_t>(digits.size(), 7), '0') + digits;
}

// Shows a row by its directory's name.
void PrintTo(const Style& style, std::ostream* out) { *out << style.dir; }

// The style's files, its directories too, and the customer inquiry where
// the style has no program of its own.
void copy_style(const Style& style, const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(corpus_dir / style.dir)) {
    std::filesystem::copy(entry.path(), dir / entry.path().filename().string(),
                          std::filesystem::copy_options::recursive);
  }
  if (!dir.exists("SHOP.cbl")) {
    std::filesystem::copy_file(corpus_dir / "SHOP.cbl", dir / "SHOP.cbl");
  }
}

// kestril with `options` before the run mode and the style's copylibs after
// the two data files; one line for "Press any key to continue".
Outcome run_style(const Style& style, const TempDir& dir, const std::vector<std::string>& options,
                  const std::string& mode, const std::string& read, const std::string& written,
                  const std::string& output_name = "") {
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {mode, read, written, style.select, style.fd, style.layout});
  if (!output_name.empty()) arguments.push_back(output_name);
  std::string command = time_limit + shell_quote(KESTRIL_BINARY);
  for (const std::string& argument : arguments) command += " " + shell_quote(argument);
  return run_shell(dir.path(), command, "\n");
}

class Shop : public ::testing::TestWithParam<Style> {
 protected:
  void SetUp() override { copy_style(GetParam(), dir_); }

  Outcome kestril(const std::vector<std::string>& options, const std::string& mode,
                  const std::string& read, const std::string& written,
                  const std::string& output_name = "") const {
    return run_style(GetParam(), dir_, options, mode, read, written, output_name);
  }

  // A job that copies `count` records ends well and says so.
  static void expect_job(const Outcome& outcome, std::size_t count, const std::string& verb) {
    EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find(seven_digits(count) + " records " + verb + " "), std::string::npos)
        << outcome.out << outcome.err;
  }

  TempDir dir_;
};

// The shop's own program compiles: the style is one that cobc takes.
TEST_P(Shop, ProgramCompiles) {
  const Outcome outcome = run_shell(dir_.path(), time_limit + "cobc -x -I . SHOP.cbl");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_TRUE(dir_.exists("SHOP"));
}

// The lenient jobs keep every record, in key order.
TEST_P(Shop, JobsKeepRecordsInKeyOrder) {
  const Style& style = GetParam();
  const std::vector<std::string> loaded = nonblank_records_of(dir_.read("data.txt"));
  const std::vector<std::string> appended = nonblank_records_of(dir_.read("more.txt"));
  ASSERT_FALSE(loaded.empty());
  ASSERT_FALSE(appended.empty());

  Outcome outcome = kestril({"--lenient"}, "LOAD", "data.txt", "file.dat");
  if (!style.refused.empty()) {
    EXPECT_EQ(outcome.exit_status, 8) << outcome.out << outcome.err;
    EXPECT_NE((outcome.out + outcome.err).find(style.refused), std::string::npos)
        << outcome.out << outcome.err;
    EXPECT_FALSE(dir_.exists("file.dat"));
    return;
  }
  expect_job(outcome, loaded.size(), "loaded to");

  outcome = kestril({"--lenient"}, "DUMP", "file.dat", "first-dump.txt");
  expect_job(outcome, loaded.size(), "written to");
  EXPECT_EQ(nonblank_records_of(dir_.read("first-dump.txt")),
            in_key_order(loaded, style.primary_key));

  outcome = kestril({"--lenient"}, "APPEND", "more.txt", "file.dat");
  expect_job(outcome, appended.size(), "loaded to");

  outcome = kestril({"--lenient"}, "DUMP", "file.dat", "second-dump.txt");
  std::vector<std::string> all = loaded;
  all.insert(all.end(), appended.begin(), appended.end());
  expect_job(outcome, all.size(), "written to");
  EXPECT_EQ(nonblank_records_of(dir_.read("second-dump.txt")),
            in_key_order(all, style.primary_key));
}

// `source` without the comment lines copied from a layout: those between a
// generated 01 line and the empty line after its layout.
std::string without_layout_comments(const std::string& source) {
  std::string kept;
  bool in_layout = false;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size() - 1;
    const std::string line = source.substr(start, end + 1 - start);
    start = end + 1;
    if (line == "\n") in_layout = false;
    const auto text = line.find_first_not_of(' ');
    if (in_layout && text != std::string::npos && line.compare(text, 2, "*>") == 0) continue;
    if (line == "       01  SEQ-RECORD.\n" || line == "       01  ISAM-RECORD.\n") in_layout = true;
    kept += line;
  }
  return kept;
}

std::string case_name(const ::testing::TestParamInfo<Style>& info) {
  std::string name = info.param.dir;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lenient, Shop, ::testing::ValuesIn(styles), case_name);

// The styles the default reading takes too.
std::vector<Style> default_styles() {
  std::vector<Style> taken;
  for (const Style& style : styles) {
    if (style.default_reading == DefaultReading::takes_it) taken.push_back(style);
  }
  return taken;
}

class BothReadings : public Shop {};

// Where the default reading takes a style, --lenient changes nothing.
TEST_P(BothReadings, SameSource) {
  Outcome outcome = kestril({}, "LOAD", "data.txt", "file.dat", "default.cob");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  outcome = kestril({"--lenient"}, "LOAD", "data.txt", "file.dat", "lenient.cob");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_FALSE(dir_.exists("file.dat"));
  // The lenient reading leaves the copylibs' comment lines out; the default
  // reading copies a layout's comments. Apart from those, the same source.
  EXPECT_EQ(dir_.read("lenient.cob"), without_layout_comments(dir_.read("default.cob")));
}

INSTANTIATE_TEST_SUITE_P(Lenient, BothReadings, ::testing::ValuesIn(default_styles()), case_name);

// A key the shop's program reads the file along: the label its lines carry,
// where the key's bytes lie in a record, and the byte that fills a key its
// SUPPRESS WHEN leaves out of the key (0: none).
struct WalkKey {
  std::string label;
  std::vector<KeyPart> parts;
  char suppressed = 0;
};

// A style whose SHOP.cbl lists the loaded file along each of its keys, one
// line "LABEL|record" per record read; `assign` is the name of its SELECT's
// ASSIGN, which the runtime looks up in the environment; `note` a fragment
// of what the lenient LOAD says on standard error.
struct Walk {
  std::string dir;
  std::string assign;
  std::vector<WalkKey> keys;
  std::string note;
};

const KeyPart customer_name{6, 20};
const KeyPart customer_city{26, 14};
const KeyPart customer_balance{40, 9};
const KeyPart customer_rep{49, 4};

const Walk walks[] = {
    {"no-space-separators",
     "CUSTFILE",
     {{"CUST-ID", {customer_id}},
      {"CUST-PLACE", {customer_city, customer_name}},
      {"CUST-REP", {customer_rep}, ' '}},
     ""},
    {"global-fd",
     "CUSTFILE",
     {{"CUST-ID", {customer_id}}, {"CUST-NAME", {customer_name}}},
     "IS GLOBAL left out of the generated FDs"},
    {"external-fd",
     "CUSTFILE",
     {{"CUST-ID", {customer_id}}, {"CUST-NAME", {customer_name}}},
     "IS EXTERNAL left out of the generated FDs"},
    {"layout-references", "ORDFILE", {{"ORD-NUMBER", {{0, 8}}}, {"ORD-CUSTOMER", {{8, 6}}}}, ""},
    {"nested-copy", "CUSTFILE", {{"CUST-ID", {customer_id}}, {"CUST-CITY", {customer_city}}}, ""},
    {"many-keys",
     "CUSTFILE",
     {{"CUST-ID", {customer_id}},
      {"CUST-NAME", {customer_name}, ' '},
      {"CUST-CITY", {customer_city}, ' '},
      {"CUST-REP", {customer_rep}, ' '},
      {"CUST-BALANCE", {customer_balance}, '0'}},
     ""},
    {"whole-record-key", "COXFILE", {{"COX-RECORD", {{0, 20}}}, {"COX-NAME", {{10, 10}}}}, ""},
    {"binary-fields",
     "CUSTFILE",
     {{"CUST-ID", {customer_id}}, {"CUST-NAME", {customer_name}}},
     "declares COMP (05  CUST-VISITS         PIC 9(4) COMP.): a binary or packed field"},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.dir; }

const Style& style_of(const std::string& dir) {
  return *std::find_if(std::begin(styles), std::end(styles),
                       [&dir](const Style& style) { return style.dir == dir; });
}

class WalkedShop : public ::testing::TestWithParam<Walk> {
 protected:
  TempDir dir_;
};

// After a lenient LOAD and APPEND, the shop's own program reads every record
// along every key, in that key's order: the generated file is the file the
// shop's programs declare.
TEST_P(WalkedShop, ShopProgramReadsEveryKey) {
  const Walk& walk = GetParam();
  const Style& style = style_of(walk.dir);
  copy_style(style, dir_);
  std::vector<std::string> all = nonblank_records_of(dir_.read("data.txt"));
  const std::vector<std::string> appended = nonblank_records_of(dir_.read("more.txt"));
  all.insert(all.end(), appended.begin(), appended.end());

  const Outcome load = run_style(style, dir_, {"--lenient"}, "LOAD", "data.txt", "file.dat");
  ASSERT_EQ(load.exit_status, 0) << load.out << load.err;
  EXPECT_NE(load.err.find(walk.note), std::string::npos) << load.err;
  const Outcome append = run_style(style, dir_, {"--lenient"}, "APPEND", "more.txt", "file.dat");
  ASSERT_EQ(append.exit_status, 0) << append.out << append.err;
  const Outcome compiled = run_shell(dir_.path(), time_limit + "cobc -x -I . SHOP.cbl");
  ASSERT_EQ(compiled.exit_status, 0) << compiled.out << compiled.err;
  const Outcome listed =
      run_shell(dir_.path(), time_limit + "./SHOP", "", {{walk.assign, "file.dat"}});
  ASSERT_EQ(listed.exit_status, 0) << listed.out << listed.err;

  std::map<std::string, std::vector<std::string>> read_along;
  for (const std::string& line : split_lines(listed.out)) {
    const auto bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << "not a record line: " << line;
    read_along[trimmed(line.substr(0, bar))].push_back(trimmed(line.substr(bar + 1)));
  }
  for (const WalkKey& key : walk.keys) {
    SCOPED_TRACE(key.label);
    std::vector<std::string> wanted;
    for (const std::string& record : all) {
      const std::string key_bytes = key_bytes_of(record, key.parts);
      if (key.suppressed != 0 && key_bytes == std::string(key_bytes.size(), key.suppressed)) {
        continue;
      }
      wanted.push_back(record);
    }
    const std::vector<std::string>& got = read_along[key.label];
    // In the key's order; records of equal keys in any order.
    EXPECT_EQ(in_key_order(got, key.parts), got);
    std::vector<std::string> got_sorted = got;
    std::sort(got_sorted.begin(), got_sorted.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(got_sorted, wanted);
  }
}

std::string walk_name(const ::testing::TestParamInfo<Walk>& info) {
  std::string name = info.param.dir;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Lenient, WalkedShop, ::testing::ValuesIn(walks), walk_name);

// Every style directory is a row of the table, and every row has its directory.
TEST(LenientCorpus, TableNamesEveryStyleDirectory) {
  std::vector<std::string> on_disk;
  for (const auto& entry : std::filesystem::directory_iterator(corpus_dir)) {
    if (entry.is_directory()) on_disk.push_back(entry.path().filename().string());
  }
  std::vector<std::string> in_table;
  for (const Style& style : styles) in_table.push_back(style.dir);
  std::sort(on_disk.begin(), on_disk.end());
  std::sort(in_table.begin(), in_table.end());
  EXPECT_EQ(in_table, on_disk);
}

}  // namespace
}  // namespace kestril::testing
