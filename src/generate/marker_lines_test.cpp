// Inputs found by the fuzz targets in fuzz/, kept as regular tests.
//
// The reader marks the end of a copylib with a record of 120 bytes 0xFF and a
// dropped first 01 line with 120 bytes 0x00. A copylib line whose first 120
// bytes are all 0xFF or all 0x00 once read as that marker, and the lines
// after it, or a key clause, were silently lost. Such a line is an ordinary
// line: it is copied like any other, and so fails the compile loudly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/customer.hpp"
#include "support/generation.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

const std::string marker_high(120, '\xff');
const std::string marker_low(120, '\0');

const std::string customer_select =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME.\n";

// The generated source of a generation-only run.
std::string generate(const std::string& select, const std::string& layout) {
  GenerationRun generation("LOAD", "SEL", "FD", "REC");
  generation.platform.files["SEL"] = select;
  generation.platform.files["FD"] = customer_fd_bare;
  generation.platform.files["REC"] = layout;
  EXPECT_EQ(generation.generate(), 0) << generation.platform.output;
  return generation.source();
}

struct MarkerLine {
  const char* name;
  std::string layout;
  std::vector<std::string> copied;
};

const MarkerLine marker_lines[] = {
    // Found by layout_fuzz: a line of NUL bytes was left out like the dropped
    // 01 line.
    {"LowValuesLineIsCopied",
     "       01  R.\n           05  A PIC X.\n" + marker_low + "\n           05  B PIC X.\n",
     {"                  05  A PIC X.", "       " + marker_low.substr(0, 113),
      "                  05  B PIC X."}},
    // Before the 01 line it is no 01 line: the real 01 line is still dropped.
    {"LowValuesLineBeforeThe01IsCopied",
     marker_low + "\n       01  R.\n           05  A PIC X.\n",
     {"       " + marker_low.substr(0, 113), "                  05  A PIC X."}},
    // Carriage returns take no column: a line of NUL bytes amid them is copied.
    {"LowValuesLineAmidCarriageReturns",
     "       01  R.\n\r" + marker_low + "\r\n           05  A PIC X.\n",
     {"       " + marker_low.substr(0, 113), "                  05  A PIC X."}},
    // A line of 0xFF bytes ended the layout: the lines after it were lost.
    {"HighValuesLineDoesNotEndTheLayout",
     "       01  R.\n           05  A PIC X.\n" + marker_high + "\n           05  B PIC X.\n",
     {"                  05  A PIC X.", "       " + marker_high.substr(0, 113),
      "                  05  B PIC X."}},
    {"LongerHighValuesDoesNotEndLayout",
     "       01  R.\n           05  A PIC X.\n" + marker_high + marker_high + "\n05 B PIC X.\n",
     {"                  05  A PIC X.", "       " + marker_high.substr(0, 113),
      "       05 B PIC X."}},
    {"ShorterLowValuesLineIsCopied",
     "       01  R.\n" + std::string(119, '\0') + "\n",
     {"       " + std::string(113, '\0')}},
};

class Marker : public ::testing::TestWithParam<MarkerLine> {};

// The layout copies under both records hold the same lines.
TEST_P(Marker, LayoutCopies) {
  const MarkerLine& c = GetParam();
  const std::string source = generate(customer_select, c.layout);
  EXPECT_EQ(layout_copy(source, GeneratedFile::seq_file), c.copied);
  EXPECT_EQ(layout_copy(source, GeneratedFile::isam_file), c.copied);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Marker, ::testing::ValuesIn(marker_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// The same line in a SELECT copylib ended the statement there, and the
// generated indexed file lacked the key clause after it.
TEST(FuzzRegressions, HighValuesLineDoesNotEndTheSelectStatement) {
  const std::string select =
      "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
      "               ORGANIZATION IS INDEXED\n"
      "               RECORD KEY IS CUST-ID\n" +
      marker_high + "\n               ALTERNATE RECORD KEY IS CUST-NAME.\n";
  EXPECT_EQ(key_lines(generate(select, "       01  R.\n")),
            (std::vector<std::string>{
                "                  RECORD KEY IS CUST-ID OF ISAM-FILE",
                "                  ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE.",
            }));
}

}  // namespace
}  // namespace kestril::testing
