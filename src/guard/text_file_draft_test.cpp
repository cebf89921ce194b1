#include "guard/text_file_draft.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// The draft beside an earlier text file is put in its place with the
// earlier file's permissions, on disk; where the rename fails the run ends
// with the given status, the earlier file as it was, the draft removed.
TEST(TextFileDraft, CommitPutsTheDraftInPlaceOrLeavesTheTextFile) {
  struct Case {
    const char* name;
    int rename_error;
    std::string text_after;
    std::string error_output;
  };
  const Case cases[] = {
      {"renamed", 0, "new records\n", ""},
      {"rename refused", EXDEV, "an earlier dump\n",
       "kestril: cannot rename d.txt.kestril-partial to d.txt: " + std::string(strerror(EXDEV)) +
           "; d.txt is left as it was\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.files["d.txt"] = "an earlier dump\n";
    int status = 0;
    {
      TextFileDraft draft(fake, "d.txt");
      ASSERT_TRUE(draft.drafted());
      EXPECT_EQ(draft.path(), "d.txt.kestril-partial");
      fake.files["d.txt.kestril-partial"] = "new records\n";  // as the program writes it
      if (c.rename_error != 0) fake.file_errors["d.txt.kestril-partial"] = c.rename_error;
      try {
        draft.commit("d.txt", 8);
      } catch (const RunStop& stop) {
        status = stop.exit_status;
      }
      fake.file_errors.clear();
    }
    EXPECT_EQ(status, c.rename_error != 0 ? 8 : 0);
    EXPECT_EQ(fake.files["d.txt"], c.text_after);
    EXPECT_EQ(fake.files.count("d.txt.kestril-partial"), 0u);
    EXPECT_EQ(fake.error_output, c.error_output);
    const std::vector<std::string> expected = {"permissions d.txt d.txt.kestril-partial",
                                               "rename d.txt.kestril-partial d.txt"};
    EXPECT_TRUE(std::search(fake.events.begin(), fake.events.end(), expected.begin(),
                            expected.end()) != fake.events.end());
  }
}

// The name the program is given: the draft's own where the runtime opens
// it as it stands, else its absolute name; a name the program cannot hold
// whole ends the run.
TEST(TextFileDraft, NameForTheRuntime) {
  const std::string here = std::filesystem::current_path().string();
  const std::string long_name = std::string(90, 'n') + ".kestril-partial";
  struct Case {
    const char* name;
    std::string draft;
    std::string cob_file_path;
    std::string given;  // empty: the run ends
  };
  const Case cases[] = {
      {"as it stands", "d.txt.kestril-partial", "", "d.txt.kestril-partial"},
      {"in a directory", "out/d.txt.kestril-partial", "", "out/d.txt.kestril-partial"},
      {"under COB_FILE_PATH", "d.txt.kestril-partial", "/elsewhere",
       here + "/d.txt.kestril-partial"},
      {"absolute", "/data/d.txt.kestril-partial", "", "/data/d.txt.kestril-partial"},
      {"too long", "/data/" + long_name, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    if (!c.cob_file_path.empty()) fake.environment["COB_FILE_PATH"] = c.cob_file_path;
    std::string given;
    int status = 0;
    try {
      given = draft_name_for_runtime(fake, c.draft);
    } catch (const RunStop& stop) {
      status = stop.exit_status;
    }
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(status, c.given.empty() ? 8 : 0);
    if (c.given.empty()) {
      EXPECT_NE(fake.output.find("is longer than the 80 characters"), std::string::npos)
          << fake.output;
    }
  }
}

}  // namespace
}  // namespace kestril
