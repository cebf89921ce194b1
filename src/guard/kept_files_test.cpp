#include "guard/kept_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "run/stop.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A LOAD or APPEND of cust.dat, whose SELECT has two alternate keys, as
// the analyses leave it; cust.dat and cust.dat.1 exist, cust.dat.2 not yet.
struct Keeping : testing::PreparedRun {
  FakePlatform& fake = platform;

  explicit Keeping(std::string_view mode)
      : PreparedRun(testing::Job{.mode = std::string(mode), .isam_path = "cust.dat"}) {
    run.tables.alternate_keys = 2;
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
    const KeptFiles kept =
        keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                          keeping.run.tables.alternate_keys);
    const std::vector<std::string> moved = {"rename cust.dat cust.dat.kestril-kept",
                                            "rename cust.dat.1 cust.dat.1.kestril-kept"};
    // A copy is whole before it has the kept name.
    const std::vector<std::string> copied = {
        "copy cust.dat cust.dat.kestril-partial",
        "rename cust.dat.kestril-partial cust.dat.kestril-kept",
        "copy cust.dat.1 cust.dat.1.kestril-partial",
        "rename cust.dat.1.kestril-partial cust.dat.1.kestril-kept"};
    EXPECT_EQ(keeping.fake.events, std::string(c.mode) == "LOAD" ? moved : copied) << c.mode;
    // What the command leaves: a new file for each key.
    keeping.fake.files["cust.dat"] = "new";
    keeping.fake.files["cust.dat.1"] = "new";
    keeping.fake.files["cust.dat.2"] = "new";
    keeping.fake.events.clear();
    settle_indexed_file(keeping.run.platform, kept, c.end);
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
  keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                    keeping.run.tables.alternate_keys);
  EXPECT_EQ(keeping.fake.events,
            (std::vector<std::string>{"copy cust.dat cust.dat.kestril-partial",
                                      "rename cust.dat.kestril-partial cust.dat.kestril-kept",
                                      "rename cust.dat.1 cust.dat.1.kestril-kept"}));
  EXPECT_EQ(keeping.fake.files.count("cust.dat"), 1u);
}

// A file that cannot be kept: what was kept is undone, nothing runs.
TEST(KeptFiles, FileThatCannotBeKeptStopsTheRunWithNothingChanged) {
  Keeping keeping("APPEND");
  keeping.fake.file_errors["cust.dat.1"] = ENOSPC;
  try {
    keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                      keeping.run.tables.alternate_keys);
    FAIL() << "the run went on";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_status, kept_files_status);
  }
  EXPECT_EQ(keeping.fake.events,
            (std::vector<std::string>{"copy cust.dat cust.dat.kestril-partial",
                                      "rename cust.dat.kestril-partial cust.dat.kestril-kept",
                                      "copy cust.dat.1 cust.dat.1.kestril-partial",
                                      "remove cust.dat.kestril-kept", "flush"}));
  EXPECT_EQ(keeping.fake.error_output,
            "kestril: cannot keep a copy of cust.dat.1 as cust.dat.1.kestril-kept (" +
                std::string(std::strerror(ENOSPC)) + "); nothing was run\n");
  EXPECT_EQ(keeping.fake.files.size(), 2u);
}

// A kept file that cannot be put back stays, and the message names it.
TEST(KeptFiles, FileThatCannotBePutBackIsNamedWithItsKeptCopy) {
  Keeping keeping("LOAD");
  const KeptFiles kept = keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                                           keeping.run.tables.alternate_keys);
  keeping.fake.file_errors["cust.dat.kestril-kept"] = EIO;
  try {
    settle_indexed_file(keeping.run.platform, kept, {.exit_status = 1});
    FAIL() << "the run went on";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_status, kept_files_status);
  }
  EXPECT_EQ(keeping.fake.error_output, "kestril: cannot put back cust.dat (" +
                                           std::string(std::strerror(EIO)) +
                                           "): it is kept as cust.dat.kestril-kept\n");
  EXPECT_EQ(keeping.fake.files.count("cust.dat.kestril-kept"), 1u);
}

// What a run that did not end leaves: a partial copy is never offered (it is
// removed, the file it was made from not yet changed); whole kept copies
// stop the run, each named with what to do with it, nothing changed.
TEST(KeptFiles, LeftOversAreOfferedOnlyWhenWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> left;  // kept files found
    std::string error_output;
    int status;  // 0: the keeping goes on
  };
  const Case cases[] = {
      {"PartialCopy",
       {"cust.dat.1.kestril-partial"},
       "kestril: removed cust.dat.1.kestril-partial, a copy left unfinished by a run that did "
       "not end (cust.dat.1 was not changed)\n",
       0},
      {"OneKeptCopy",
       {"cust.dat.kestril-kept", "cust.dat.1.kestril-partial"},
       "kestril: removed cust.dat.1.kestril-partial, a copy left unfinished by a run that did "
       "not end (cust.dat.1 was not changed)\n"
       "kestril: cust.dat.kestril-kept is cust.dat as it was before a run that did not end: "
       "move it back over cust.dat or remove it, then run again\n",
       kept_files_status},
      // A LOAD that moved cust.dat.2 aside before it ended: cust.dat.2 is
      // gone, and its kept copy is found all the same.
      {"EveryKeptCopy",
       {"cust.dat.kestril-kept", "cust.dat.1.kestril-kept", "cust.dat.2.kestril-kept"},
       "kestril: cust.dat.kestril-kept, cust.dat.1.kestril-kept, cust.dat.2.kestril-kept are "
       "the indexed file as it was before a run that did not end: move back "
       "cust.dat.kestril-kept over cust.dat, cust.dat.1.kestril-kept over cust.dat.1, "
       "cust.dat.2.kestril-kept over cust.dat.2, or remove all 3, then run again\n",
       kept_files_status},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keeping keeping("APPEND");
    move("RECORD KEY IS CUST-ID OF ISAM-FILE.", table_line(keeping.run.tables.key_table, 2));
    fill(table_line(keeping.run.tables.key_table, 3), space);
    fill(table_line(keeping.run.tables.key_table, 4), space);
    for (const std::string& name : c.left) keeping.fake.files[name] = "left";
    int status = 0;
    try {
      keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                        keeping.run.tables.alternate_keys);
    } catch (const RunStop& stop) {
      status = stop.exit_status;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(keeping.fake.error_output, c.error_output);
    EXPECT_EQ(keeping.fake.files.count("cust.dat.1.kestril-partial"), 0u);
    if (c.status != 0) {
      EXPECT_EQ(keeping.fake.files.at("cust.dat"), "primary");
      for (const std::string& name : c.left) {
        if (name.ends_with("-kept")) {
          EXPECT_EQ(keeping.fake.files.at(name), "left") << name;
        }
      }
    }
  }
}

// A full disk said so on the command's standard error: the run says the disk
// is full and puts the file back, also when the command ended with 0.
TEST(KeptFiles, FullDiskIsNamedAndPutBack) {
  const std::string full =
      "kestril: the disk holding cust.dat is full: the runtime said \"No space left on device\", "
      "and its messages about keys or records follow from that; make room there, then run "
      "again\n";
  struct Case {
    int exit_status;
    std::string last_line;
    int status;  // of the run's end; 0: it goes on
  };
  const Case cases[] = {
      {1, "kestril: LOAD failed with status 1; cust.dat put back as it was before the run\n", 0},
      {0,
       "kestril: LOAD ended with status 0 on a full disk; cust.dat put back as it was before the "
       "run\n",
       disk_full_status},
  };
  for (const Case& c : cases) {
    Keeping keeping("LOAD");
    const KeptFiles kept =
        keep_indexed_file(keeping.run.args, keeping.run.data, keeping.run.platform,
                          keeping.run.tables.alternate_keys);
    keeping.fake.files["cust.dat"] = "half";
    int status = 0;
    try {
      settle_indexed_file(keeping.run.platform, kept,
                          {.exit_status = c.exit_status, .disk_full = true});
    } catch (const RunStop& stop) {
      status = stop.exit_status;
    }
    EXPECT_EQ(status, c.status) << c.exit_status;
    EXPECT_EQ(keeping.fake.error_output, full + c.last_line);
    EXPECT_EQ(keeping.fake.files.at("cust.dat"), "primary");
  }
}

}  // namespace
}  // namespace kestril
