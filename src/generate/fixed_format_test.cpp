#include "generate/fixed_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.hpp"

namespace kestril {
namespace {

// The fixed format touches the template by line number: the lines it
// changes must still be the text file's organisation and the LOAD's skip of
// a blank record, whatever else the template gets.
TEST(FixedFormat, ChangesTheTextFilesOrganisationAndDropsTheBlankRecordSkip) {
  testing::FakePlatform fake;
  kestril::Run run(fake);
  run.args.format = Format::fixed;
  std::vector<std::string> changed;
  for (const TemplateLine& line : program_template()) {
    if (line.made != Made::fixed) continue;
    const auto text = text_in_format(run.args, line);
    if (text && *text == line.text) continue;
    changed.push_back(std::string(line.text) + " -> " + (text ? std::string(*text) : "(left out)"));
  }
  const std::vector<std::string> expected = {
      "ORGANIZATION IS LINE SEQUENTIAL. -> ORGANIZATION IS SEQUENTIAL.",
      "IF  SEQ-RECORD = SPACES OR LOW-VALUES -> (left out)",
      "GO TO 000-LOOP. -> (left out)",
  };
  EXPECT_EQ(changed, expected);

  run.args.format = Format::text;
  for (const TemplateLine& line : program_template()) {
    EXPECT_EQ(text_in_format(run.args, line), line.text);
  }
}

}  // namespace
}  // namespace kestril
