// Inputs the lenient fuzz targets found, run through the built binary.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace kestril::testing
