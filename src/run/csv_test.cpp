/*
 * Checks the writing of single fields in memory, and the reading of whole texts through a
 * temporary file and the system's platform, so that ByteStream takes part as well. The reading
 * tests share read_csv(), which gathers the records, the line each begins on and the problem, if
 * one stopped the reading.
 */
#include "run/csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/system_platform.hpp"
#include "support/temp_dir.hpp"

namespace kestril {
namespace {

TEST(Csv, FieldsAreQuotedOnlyWhereNeeded) {
  std::string line;
  for (const char* value : {"plain", "", " spaced ", "a,b", "say \"hi\"", "two\nlines", "cr\r"}) {
    if (!line.empty() || value != std::string("plain")) line.push_back(',');
    append_csv_field(line, value);
  }
  EXPECT_EQ(line, "plain,, spaced ,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\"");
}

// After a bad record `lines` has one entry more than `records`: the line of the bad one.
struct Read {
  std::vector<std::vector<std::string>> records;
  std::vector<long> lines;
  std::string problem;
};

Read read_csv(const std::string& text) {
  testing::TempDir dir;
  dir.write("in.csv", text);
  SystemPlatform platform;
  int error = 0;
  // Declared after `dir` and `platform`, so destroyed before them: the file is closed first.
  ByteStream bytes(platform.open_input((dir / "in.csv").string(), error));
  CsvReader reader(bytes);
  Read read;
  std::vector<std::string> fields;
  long line = 0;
  for (;;) {
    const CsvReader::Result result = reader.next(fields, line, read.problem);
    if (result != CsvReader::Result::record) {
      if (result == CsvReader::Result::bad) read.lines.push_back(line);
      break;
    }
    read.records.push_back(fields);
    read.lines.push_back(line);
  }
  return read;
}

// A byte order mark before the first record is passed over, so that a quoted
// first field is still quoted; bytes that only begin like one are data.
TEST(Csv, AByteOrderMarkBeforeTheFirstRecordIsPassedOver) {
  using Fields = std::vector<std::string>;
  struct Case {
    std::string text;
    Fields first;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF\"T-KEY\",T-NAME\n", Fields{"T-KEY", "T-NAME"}},
      {"\xEF\xBB\xBF\n\"a\"\n", Fields{"a"}},
      {"\xEF\xBBx,y\n", Fields{"\xEF\xBBx", "y"}},
      {"\xEFz\n", Fields{"\xEFz"}},
      {"a,\xEF\xBB\xBF\n", Fields{"a", "\xEF\xBB\xBF"}},
  };
  for (const Case& c : cases) {
    const Read read = read_csv(c.text);
    // front() on an empty vector is undefined, so the case must stop here when nothing was read.
    ASSERT_FALSE(read.records.empty()) << c.text;
    EXPECT_EQ(read.records.front(), c.first) << c.text;
  }
}

TEST(Csv, RecordsAreReadAsWritten) {
  const Read read = read_csv("a,b\r\n\n\"x,\"\"y\"\"\",\"two\nlines\"\n,\nlast");
  using Fields = std::vector<std::string>;
  ASSERT_EQ(read.records.size(), 4u) << read.problem;
  EXPECT_EQ(read.records[0], (Fields{"a", "b"}));
  EXPECT_EQ(read.records[1], (Fields{"x,\"y\"", "two\nlines"}));
  EXPECT_EQ(read.records[2], (Fields{"", ""}));
  EXPECT_EQ(read.records[3], (Fields{"last"}));
  // Each record is named by the line it begins on.
  EXPECT_EQ(read.lines, (std::vector<long>{1, 3, 5, 6}));
}

TEST(Csv, AQuoteLeftOpenOrTextAfterItIsBad) {
  // The open quote takes in the line feed after b too, yet the line reported stays 2, where the
  // record began.
  Read read = read_csv("a\n\"open,b\n");
  EXPECT_EQ(read.problem, "a quoted field without its closing quote");
  EXPECT_EQ(read.lines.back(), 2);
  read = read_csv("\"a\"b\n");
  EXPECT_EQ(read.problem, "text after the closing quote of a field");
}

}  // namespace
}  // namespace kestril
