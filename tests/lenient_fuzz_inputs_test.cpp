// Copylibs that once made the lenient reading fail badly (found by its fuzz
// targets and by review), run through the built binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary.hpp"

namespace kestril::testing {
namespace {

// A literal too long for its line, holding an odd number of quotes, was
// split into parts of no character at all, without end, until memory ran
// out. Now the run ends: with a source, or refused.
TEST(LenientFuzzInputs, OddQuotesInALongLiteralEnd) {
  const TempDir dir;
  dir.write("SEL.cpy",
            "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
            "               ORGANIZATION IS INDEXED\n"
            "               RECORD KEY IS CUST-ID.\n");
  dir.write("REC.cpy", TempDir::read_file(std::string(KESTRIL_SOURCE_DIR) +
                                          "/fuzz/corpus/lenient_layout/"
                                          "odd-quotes-in-a-long-literal.cpy"));
  // A run that splits without end must not take the machine's memory: at
  // most about 1 GB, by the address space, or under AddressSanitizer (whose
  // shadow memory needs far more address space) by its own limit.
  const std::string memory_limit =
      KESTRIL_SANITIZED ? "export ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=1000\"; "
                        : "ulimit -v 1000000; ";
  const Outcome outcome =
      run_shell(dir.path(), memory_limit + "timeout 20 " + shell_quote(KESTRIL_BINARY) +
                                " --lenient LOAD in.txt out.dat SEL NOFD REC OUT.COB");
  EXPECT_TRUE(outcome.exit_status == 0 || outcome.exit_status == 8)
      << outcome.exit_status << outcome.out << outcome.err;
  EXPECT_EQ(dir.exists("OUT.COB"), outcome.exit_status == 0);
}

const std::string customer_select =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               RECORD KEY IS CUST-ID.\n";

// A word continued over 100000 lines was copied whole for each of them: a
// run of minutes. Read once, it is refused at once, and the message shows
// the word's beginning only.
TEST(LenientFuzzInputs, WordContinuedOverManyLinesIsRefusedAtOnce) {
  const TempDir dir;
  dir.write("SEL.cpy", customer_select);
  std::string layout =
      "       01  CUSTOMER-RECORD.\n"
      "           05  CUST-ID PIC X(6).\n"
      "           05  " +
      std::string(72 - 15, 'W') + "\n";
  for (int i = 0; i < 100000; ++i) layout += "      -    " + std::string(72 - 11, 'W') + "\n";
  layout += "      -    W PIC X.\n";
  dir.write("REC.cpy", layout);
  const Outcome outcome = run_shell(dir.path(), "timeout 20 " + shell_quote(KESTRIL_BINARY) +
                                                    " --lenient LOAD in.txt out.dat SEL NOFD REC "
                                                    "OUT.COB");
  EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
  EXPECT_NE(outcome.out.find("Error: copylib REC.cpy line 3: a word too long for columns 12-72: " +
                             std::string(40, 'W') + "...\n"),
            std::string::npos)
      << outcome.out.substr(0, 400);
  EXPECT_LT(outcome.out.size(), 1000u);
}

struct SuppressCase {
  const char* name;
  std::string literal;
  int exit_status;
  std::string message;  // a fragment of the output
};

const SuppressCase suppress_cases[] = {
    // As long as a line of the generated SELECT (columns 19-72): it stands
    // whole on its own line, and cobc compiles the program.
    {"FillsALine", "\"" + std::string(26, 'Z') + " " + std::string(25, 'Z') + "\"",
     0, "0000001 records loaded to out.dat"},
    // cobc takes it in the shop's copylib, but it was cut across two lines
    // of the generated source, which cobc then refused. Now refused at once.
    {"LongerThanALine", "\"" + std::string(58, 'Z') + "\"", 8,
     "Error: copylib SEL.cpy line 5: a word or literal longer than the 54 columns"},
};

class SuppressLiteral : public ::testing::TestWithParam<SuppressCase> {};

TEST_P(SuppressLiteral, CompilesOrIsRefused) {
  const TempDir dir;
  dir.write("SEL.cpy",
            "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
            "               ORGANIZATION IS INDEXED RECORD KEY IS CUST-ID\n"
            "               ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES\n"
            "               SUPPRESS WHEN ALL\n"
            "           " +
                GetParam().literal + "\n               .\n");
  dir.write("REC.cpy",
            "       01  CUSTOMER-RECORD.\n"
            "           05  CUST-ID PIC X(6).\n"
            "           05  CUST-NAME PIC X(60).\n");
  dir.write("in.txt", "C00100SMITH\n");
  const Outcome outcome = run_shell(
      dir.path(),
      "timeout 300 " + shell_quote(KESTRIL_BINARY) + " --lenient LOAD in.txt out.dat SEL NOFD REC",
      "\n");
  EXPECT_EQ(outcome.exit_status, GetParam().exit_status) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find(GetParam().message), std::string::npos) << outcome.out;
  EXPECT_EQ(dir.exists("out.dat"), GetParam().exit_status == 0);
}

INSTANTIATE_TEST_SUITE_P(LenientFuzzInputs, SuppressLiteral, ::testing::ValuesIn(suppress_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A literal too long for a line of the copied layout (here one continued on
// a second line) is split into parts joined by "&"; one followed by the
// period of its entry or the comma before the next value was refused as a
// word too long. cobc compiles the parts.
class LongLayoutLiteral : public ::testing::TestWithParam<const char*> {};

TEST_P(LongLayoutLiteral, IsSplitAndCompiles) {
  const TempDir dir;
  dir.write("SEL.cpy", customer_select);
  dir.write("REC.cpy",
            "       01  CUSTOMER-RECORD.\n"
            "           05  CUST-ID PIC X(6).\n"
            "           05  CUST-TEXT PIC X(80).\n"
            "               88  CUST-TEXT-SET VALUE \"" +
                std::string(72 - 40, 'T') + "\n      -    \"" + std::string(20, 'U') + "\"" +
                GetParam() + "\n");
  dir.write("in.txt", "C00100\n");
  const Outcome outcome = run_shell(
      dir.path(),
      "timeout 300 " + shell_quote(KESTRIL_BINARY) + " --lenient LOAD in.txt out.dat SEL NOFD REC",
      "\n");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("0000001 records loaded to out.dat"), std::string::npos)
      << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(LenientFuzzInputs, LongLayoutLiteral, ::testing::Values(".", ", \"X\"."));

}  // namespace
}  // namespace kestril::testing
