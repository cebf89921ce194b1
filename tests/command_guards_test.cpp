// The guards of the command, the same for every format, through the real
// compiler and indexed files: the files counted and checked are those the
// runtime opens under a mapped name; the field formats' LOAD and APPEND are
// checked after the command and their DUMP counted as the text format's; the
// lenient reading keeps every file of the indexed file. Where a test needs
// the indexed file or the display file changed behind the program's back,
// a COBC before the real compiler on the PATH changes it once the program
// has ended, as another program writing the file would.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> copylibs = {"CUSTSEL", "CUSTFD", "CUSTREC"};

// The worked example's copylibs and text files in `dir`.
void write_example(const TempDir& dir) {
  for (const char* name :
       {"CUSTSEL.cpy", "CUSTFD.cpy", "CUSTREC.cpy", "customers.txt", "more-customers.txt"}) {
    dir.write(name, TempDir::read_file(fs::path(KESTRIL_SOURCE_DIR) / "examples" / name));
  }
}

// The worked example's records of `text`, blank lines left out, without
// their trailing spaces.
std::vector<std::string> records_in(const std::string& text) {
  std::vector<std::string> records;
  for (const std::string& record : records_of(text)) {
    if (!record.empty()) records.push_back(record);
  }
  return records;
}

// A COBC that runs the real compiler and, after the compile-and-run
// command (not after its translations for the checks), the shell command
// in AFTER_RUN, where one is set.
void write_compiler_that_meddles(const TempDir& dir) {
  dir.write("bin/COBC",
            "#!/bin/sh\n"
            "cobc \"$@\"\n"
            "status=$?\n"
            "case \"$1\" in -xj*) if [ -n \"$AFTER_RUN\" ]; then sh -c \"$AFTER_RUN\"; fi ;; esac\n"
            "exit $status\n");
  fs::permissions(dir / "bin/COBC", fs::perms::owner_all);
}

class Guards : public ::testing::Test {
 protected:
  void SetUp() override { write_example(dir); }

  Outcome kestril(std::vector<std::string> arguments,
                  std::map<std::string, std::string> environment = {}) const {
    arguments.insert(arguments.end(), copylibs.begin(), copylibs.end());
    std::string command =
        "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\" " + shell_quote(KESTRIL_BINARY);
    for (const std::string& argument : arguments) command += " " + shell_quote(argument);
    return run_shell(dir.path(), command, "\n", std::move(environment));
  }

  // The records of the indexed file `name`, dumped without any mapping.
  std::vector<std::string> dumped(const std::string& name) const {
    const Outcome dump = kestril({"DUMP", name, "check-dump.txt"});
    EXPECT_EQ(dump.exit_status, 0) << dump.err;
    return records_in(dir.read("check-dump.txt"));
  }

  TempDir dir;
};

// DD_ names for the indexed file and the text file, with files of the
// literal names beside them that hold other things: the DUMP is counted
// against the mapped indexed file and followed in the mapped text file, the
// APPEND is held after the run against the mapped indexed file and the
// records of the mapped text file; the files of the literal names are left
// as they were.
TEST_F(Guards, MappedNamesAreTheFilesCountedAndChecked) {
  fs::create_directory(dir / "data");
  ASSERT_EQ(kestril({"LOAD", "customers.txt", "data/real.dat"}).exit_status, 0);
  ASSERT_EQ(kestril({"LOAD", "more-customers.txt", "cust.dat"}).exit_status, 0);
  const std::string literal_indexed = dir.read("cust.dat");
  const std::vector<std::string> customers = dumped("data/real.dat");
  ASSERT_EQ(customers.size(), 32u);

  dir.write("dump.txt", "a file of the literal name\n");
  const Outcome dump =
      kestril({"DUMP", "cust.dat", "dump.txt"},
              {{"DD_cust_dat", "data/real.dat"}, {"DD_dump_txt", "data/dump.txt"}});
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dump.err,
            "kestril: the runtime opens the indexed file cust.dat as data/real.dat; that file is "
            "the one used\n");
  EXPECT_EQ(records_in(dir.read("data/dump.txt")), customers);
  EXPECT_EQ(dir.read("dump.txt"), "a file of the literal name\n");

  // The same DUMP with its last record cut from the mapped text file's
  // draft once the program has ended: the count of the mapped files tells,
  // and the mapped text file is left as the first DUMP wrote it.
  const std::string first_dump = dir.read("data/dump.txt");
  write_compiler_that_meddles(dir);
  const Outcome cut = kestril(
      {"DUMP", "cust.dat", "dump.txt"},
      {{"DD_cust_dat", "data/real.dat"},
       {"DD_dump_txt", "data/dump.txt"},
       {"AFTER_RUN",
        "head -n -1 data/dump.txt.kestril-partial >cut && cat cut >data/dump.txt.kestril-partial"}});
  EXPECT_EQ(cut.exit_status, 40) << cut.err;
  EXPECT_NE(cut.err.find("kestril: DUMP wrote 31 records to data/dump.txt but data/real.dat "
                         "holds 32 records; "),
            std::string::npos)
      << cut.err;
  EXPECT_EQ(dir.read("data/dump.txt"), first_dump);
  EXPECT_FALSE(fs::exists(dir / "data/dump.txt.kestril-partial"));

  // Three new customers in the mapped text file, five others under its
  // literal name: the check after the APPEND counts the three.
  const std::string batch = padded("900001 Mapped, First") + "\n" +
                            padded("900002 Mapped, Second") + "\n" +
                            padded("900003 Mapped, Third") + "\n";
  dir.write("data/batch.txt", batch);
  dir.write("batch.txt", dir.read("more-customers.txt"));
  const Outcome append =
      kestril({"APPEND", "batch.txt", "cust.dat"},
              {{"DD_cust_dat", "data/real.dat"}, {"DD_batch_txt", "data/batch.txt"}});
  EXPECT_EQ(append.exit_status, 0) << append.err;
  EXPECT_NE(append.out.find("0000003 records"), std::string::npos) << append.out;
  std::vector<std::string> after = customers;
  for (const std::string& record : records_in(batch)) after.push_back(record);
  EXPECT_EQ(dumped("data/real.dat"), after);             // the new ids come after the example's
  EXPECT_TRUE(dir.read("cust.dat") == literal_indexed);  // binary: compared, not shown
  EXPECT_EQ(dir.read("batch.txt"), dir.read("more-customers.txt"));
}

// A LOAD or APPEND of --format=csv or --format=jsonl whose indexed file,
// after the command, does not hold the records converted (another program
// put a file of 5 records in its place) fails its check: the indexed file
// is put back, or removed where it did not exist, and the run ends with 45.
TEST_F(Guards, FieldFormatsLoadAndAppendAreCheckedAfterTheCommand) {
  write_compiler_that_meddles(dir);
  ASSERT_EQ(kestril({"LOAD", "customers.txt", "cust.dat"}).exit_status, 0);
  ASSERT_EQ(kestril({"LOAD", "more-customers.txt", "other.dat"}).exit_status, 0);
  const std::string swap_in = "cp other.dat cust.dat && cp other.dat.1 cust.dat.1";
  for (const std::string format : {"csv", "jsonl"}) {
    const std::string option = "--format=" + format;
    const std::string customers = "customers." + format;
    const std::string more = "more." + format;
    ASSERT_EQ(kestril({option, "DUMP", "cust.dat", customers}).exit_status, 0) << format;
    ASSERT_EQ(kestril({option, "DUMP", "other.dat", more}).exit_status, 0) << format;
    struct Case {
      std::string mode;
      std::string text;
      bool existed;
      std::string should_hold;
    };
    for (const Case& c : {Case{"LOAD", customers, false, "32"}, Case{"APPEND", more, true, "37"}}) {
      SCOPED_TRACE(format + " " + c.mode);
      if (!c.existed) {
        fs::rename(dir / "cust.dat", dir / "saved.dat");
        fs::rename(dir / "cust.dat.1", dir / "saved.dat.1");
      }
      const std::string before = c.existed ? dir.read("cust.dat") : "";
      const std::string before_index = c.existed ? dir.read("cust.dat.1") : "";
      const Outcome outcome =
          kestril({option, c.mode, c.text, "cust.dat"}, {{"AFTER_RUN", swap_in}});
      EXPECT_EQ(outcome.exit_status, 45) << outcome.err;
      EXPECT_NE(outcome.err.find("kestril: " + c.mode +
                                 " check failed: cust.dat holds 5 records "
                                 "after the run, but should hold " +
                                 c.should_hold),
                std::string::npos)
          << outcome.err;
      const std::string settled = c.existed
                                      ? "cust.dat put back as it was before the run"
                                      : "cust.dat removed, as it did not exist before the run";
      EXPECT_NE(outcome.err.find("kestril: " + c.mode + " failed its check; " + settled + "\n"),
                std::string::npos)
          << outcome.err;
      if (c.existed) {
        // Compared, not shown: the files are binary.
        EXPECT_TRUE(dir.read("cust.dat") == before);
        EXPECT_TRUE(dir.read("cust.dat.1") == before_index);
      } else {
        EXPECT_FALSE(dir.exists("cust.dat"));
        EXPECT_FALSE(dir.exists("cust.dat.1"));
        fs::rename(dir / "saved.dat", dir / "cust.dat");
        fs::rename(dir / "saved.dat.1", dir / "cust.dat.1");
      }
      EXPECT_FALSE(dir.exists("cust.dat.kestril-kept"));
      EXPECT_FALSE(dir.exists("cust.dat.kestril-display"));
    }
  }
}

// A DUMP of a field format whose display file comes out one record short
// (cut after the program ended) is told as a text DUMP would be: the
// counts, and the causes they leave.
TEST_F(Guards, FieldFormatsDumpCountSpeaksAsTheTextFormats) {
  write_compiler_that_meddles(dir);
  ASSERT_EQ(kestril({"LOAD", "customers.txt", "cust.dat"}).exit_status, 0);
  // Each display record ends with a line feed of its own.
  const std::string cut =
      "head -n -1 \"$DISPLAY_PATH_NAME\" >cut && cat cut >\"$DISPLAY_PATH_NAME\"";
  // The count fails after the text is converted: the earlier dump.csv is
  // left as it was, not replaced by the short one.
  dir.write("dump.csv", "an earlier dump\n");
  const Outcome dump =
      kestril({"--format=csv", "DUMP", "cust.dat", "dump.csv"}, {{"AFTER_RUN", cut}});
  EXPECT_EQ(dump.exit_status, 40) << dump.err;
  EXPECT_EQ(dump.err,
            "kestril: DUMP wrote 31 records to dump.csv but cust.dat holds 32 records; the record "
            "layout may not match the indexed file, or the disk holding dump.csv may have filled "
            "up. Check the free space and the record layout copylib\n"
            "kestril: the DUMP ended with status 40; nothing is written, dump.csv is left as it "
            "was\n");
  EXPECT_EQ(dir.read("dump.csv"), "an earlier dump\n");
  EXPECT_FALSE(dir.exists("dump.csv.kestril-partial"));
  EXPECT_FALSE(dir.exists("dump.csv.kestril-display"));
}

// The lenient reading counts the SELECT's alternate keys too: a LOAD of a
// new file that fails leaves neither the file nor its alternate index.
TEST_F(Guards, LenientLoadThatFailsLeavesNoAlternateIndex) {
  const std::string customers = dir.read("customers.txt");
  dir.write("twice.txt", customers + customers.substr(0, customers.find('\n') + 1));
  const Outcome load = kestril({"--lenient", "LOAD", "twice.txt", "cust.dat"});
  EXPECT_NE(load.exit_status, 0) << load.err;
  EXPECT_NE(load.err.find("cust.dat removed, as it did not exist before the run"),
            std::string::npos)
      << load.err;
  EXPECT_FALSE(dir.exists("cust.dat"));
  EXPECT_FALSE(dir.exists("cust.dat.1"));
}

}  // namespace
}  // namespace kestril::testing
