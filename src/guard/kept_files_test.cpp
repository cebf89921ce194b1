#include "guard/kept_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A LOAD or APPEND of cust.dat, whose SELECT has two alternate keys, as
// the analyses leave it; cust.dat and cust.dat.1 exist, cust.dat.2 not yet.
struct Keeping {
  FakePlatform fake;
  Run run{fake};

  explicit Keeping(std::string_view mode) {
    move(mode, run.arg_run_mode.span());
    move("cust.dat", run.arg_isam_path.span());
    move("RECORD KEY IS CUST-ID OF ISAM-FILE", table_line(run.key_table, 1));
    move("ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE", table_line(run.key_table, 2));
    move("WITH DUPLICATES", table_line(run.key_table, 3));
    move("ALTERNATE KEY IS CUST-CITY OF ISAM-FILE.", table_line(run.key_table, 4));
    fake.files["cust.dat"] = "primary";
    fake.files["cust.dat.1"] = "by name";
    fake.indexed_records["cust.dat"] = 1;
    fake.indexed_records["cust.dat.1"] = 1;
  }
};

TEST(KeptFiles, EveryFileOfTheIndexedFileIsKeptAndPutBackOrDropped) {
  struct Case {
    const char* mode;
    CommandEnd end;
    std::vector<std::string> events;  // after keeping
    std::string error_output;
  };
  const Case cases[] = {
      {"LOAD",
       {.exit_status = 0},
       {"remove cust.dat.kestril-kept", "remove cust.dat.1.kestril-kept"},
       ""},
      {"LOAD",
       {.exit_status = 1},
       {"remove cust.dat.2", "rename cust.dat.1.kestril-kept cust.dat.1",
        "rename cust.dat.kestril-kept cust.dat", "flush"},
       "kestril: LOAD failed with status 1; cust.dat put back as it was before the run\n"},
      {"APPEND",
       {.exit_status = 143, .interrupted_by = 15},
       {"remove cust.dat.2", "rename cust.dat.1.kestril-kept cust.dat.1",
        "rename cust.dat.kestril-kept cust.dat", "flush"},
       "kestril: APPEND interrupted by signal 15; cust.dat put back as it was before the run\n"},
  };
  for (const Case& c : cases) {
    Keeping keeping(c.mode);
    const KeptFiles kept = keep_indexed_file(keeping.run);
    const std::string verb = std::string(c.mode) == "LOAD" ? "rename " : "copy ";
    EXPECT_EQ(keeping.fake.events,
              (std::vector<std::string>{verb + "cust.dat cust.dat.kestril-kept",
                                        verb + "cust.dat.1 cust.dat.1.kestril-kept"}))
        << c.mode;
    // What the command leaves: a new file for each key.
    keeping.fake.files["cust.dat"] = "new";
    keeping.fake.files["cust.dat.1"] = "new";
    keeping.fake.files["cust.dat.2"] = "new";
    keeping.fake.events.clear();
    settle_indexed_file(keeping.run, kept, c.end);
    EXPECT_EQ(keeping.fake.events, c.events) << c.mode << " " << c.end.exit_status;
    EXPECT_EQ(keeping.fake.error_output, c.error_output);
    if (c.end.exit_status != 0) {
      EXPECT_EQ(keeping.fake.files, (std::map<std::string, std::string>{
                                        {"cust.dat", "primary"}, {"cust.dat.1", "by name"}}));
    }
  }
}

// A LOAD given a text file in the indexed file's place copies it: the
// runtime must still find it there, and refuse it.
TEST(KeptFiles, LoadCopiesAFileThatIsNotAnIndexedFile) {
  Keeping keeping("LOAD");
  keeping.fake.indexed_records.erase("cust.dat");
  keep_indexed_file(keeping.run);
  EXPECT_EQ(keeping.fake.events,
            (std::vector<std::string>{"copy cust.dat cust.dat.kestril-kept",
                                      "rename cust.dat.1 cust.dat.1.kestril-kept"}));
  EXPECT_EQ(keeping.fake.files.count("cust.dat"), 1u);
}

// A file that cannot be kept: what was kept is undone, nothing runs.
TEST(KeptFiles, FileThatCannotBeKeptStopsTheRunWithNothingChanged) {
  Keeping keeping("APPEND");
  keeping.fake.file_errors["cust.dat.1"] = ENOSPC;
  try {
    keep_indexed_file(keeping.run);
    FAIL() << "the run went on";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_status, kept_files_status);
  }
  EXPECT_EQ(keeping.fake.events,
            (std::vector<std::string>{"copy cust.dat cust.dat.kestril-kept",
                                      "copy cust.dat.1 cust.dat.1.kestril-kept",
                                      "remove cust.dat.kestril-kept", "flush"}));
  EXPECT_EQ(keeping.fake.error_output,
            "kestril: cannot keep a copy of cust.dat.1 as cust.dat.1.kestril-kept (" +
                std::string(std::strerror(ENOSPC)) + "); nothing was run\n");
  EXPECT_EQ(keeping.fake.files.size(), 2u);
}

// A kept file that cannot be put back stays, and the message names it.
TEST(KeptFiles, FileThatCannotBePutBackIsNamedWithItsKeptCopy) {
  Keeping keeping("LOAD");
  const KeptFiles kept = keep_indexed_file(keeping.run);
  keeping.fake.file_errors["cust.dat.kestril-kept"] = EIO;
  try {
    settle_indexed_file(keeping.run, kept, {.exit_status = 1});
    FAIL() << "the run went on";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_status, kept_files_status);
  }
  EXPECT_EQ(keeping.fake.error_output, "kestril: cannot put back cust.dat (" +
                                           std::string(std::strerror(EIO)) +
                                           "): it is kept as cust.dat.kestril-kept\n");
  EXPECT_EQ(keeping.fake.files.count("cust.dat.kestril-kept"), 1u);
}

}  // namespace
}  // namespace kestril
