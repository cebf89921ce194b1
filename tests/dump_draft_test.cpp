// A text or fixed DUMP writes its text file's draft, NAME.kestril-partial,
// and puts it in place of the text file only when the run ends with 0: a
// DUMP that fails once it has begun to write leaves an earlier text file of
// that name byte for byte as it was, and no draft behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/customer.hpp"

namespace kestril::testing {
namespace {

namespace fs = std::filesystem;

const std::string earlier = "an earlier good dump\n";

unsigned mode_of(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The worked example's copylibs and its 32 customers loaded into
// customers.dat; bin/ is put first on the PATH, for a compiler of a test's
// own in front of the real one.
class DumpDraft : public ::testing::Test {
 protected:
  void SetUp() override {
    write_customer_example(dir);
    fs::create_directory(dir / "bin");
    ASSERT_EQ(kestril({"LOAD", "customers.txt", "customers.dat"}).exit_status, 0);
    const Outcome dump = kestril({"DUMP", "customers.dat", "whole.txt"});
    ASSERT_EQ(dump.exit_status, 0) << dump.err;
    whole = dir.read("whole.txt");
  }

  Outcome kestril(std::vector<std::string> words,
                  std::map<std::string, std::string> environment = {}) const {
    for (const char* copylib : {"CUSTSEL", "CUSTFD", "CUSTREC"}) words.emplace_back(copylib);
    std::string command =
        "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\" " + shell_quote(KESTRIL_BINARY);
    for (const std::string& word : words) command += " " + shell_quote(word);
    return run_shell(dir.path(), command, "\n", std::move(environment));
  }

  // bin/cobc: the real compiler, then, where it compiled and ran the
  // program (not where kestril asked it for the layout's lengths), `after`
  // (a shell command); it ends with the compiler's status.
  void compiler_then(const std::string& after) const {
    dir.write("bin/cobc", "#!/bin/sh\n/usr/bin/cobc \"$@\"\nstatus=$?\ncase \"$1\" in -xj*) " +
                              after + " ;; esac\nexit $status\n");
    fs::permissions(dir / "bin/cobc", fs::perms::owner_all);
  }

  TempDir dir;
  std::string whole;  // the text DUMP of the 32 customers
};

// Each way a DUMP fails after the program has written its text: the DUMP
// check (the draft cut short behind the program's back, in text and in
// fixed records), the command killed, and an interrupt of this run.
TEST_F(DumpDraft, DumpThatFailsLeavesTheEarlierTextFileAsItWas) {
  struct Case {
    const char* name;
    const char* format;  // "" for the default text format
    std::string after;   // run by bin/cobc after the program
    int exit_status;
  };
  const Case cases[] = {
      {"text, DUMP check", "",
       "head -n -1 d.txt.kestril-partial >cut && cat cut >d.txt.kestril-partial", 40},
      {"fixed, DUMP check", "--format=fixed", "truncate -c -s -5 d.txt.kestril-partial", 40},
      {"command killed", "", "kill -KILL $$", 137},
      // SIGINT to kestril, the parent of the shell that started bin/cobc.
      {"interrupted", "", "kill -INT $(cut -d' ' -f4 /proc/$PPID/stat); sleep 1", 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("d.txt", earlier);
    fs::permissions(dir / "d.txt", fs::perms(0640));
    compiler_then(c.after);
    std::vector<std::string> words = {"DUMP", "customers.dat", "d.txt"};
    if (*c.format != '\0') words.insert(words.begin(), c.format);
    const Outcome dump = kestril(words);
    EXPECT_EQ(dump.exit_status, c.exit_status) << dump.out << dump.err;
    EXPECT_EQ(dir.read("d.txt"), earlier);
    EXPECT_EQ(mode_of(dir / "d.txt"), 0640u);
    EXPECT_FALSE(fs::exists(dir / "d.txt.kestril-partial"));
    EXPECT_NE(dump.err.find("kestril: the DUMP ended with status " + std::to_string(c.exit_status) +
                            "; nothing is written, d.txt is left as it was\n"),
              std::string::npos)
        << dump.err;
  }
}

// A full disk (a tmpfs of 64 KB, where this test may mount one): the
// runtime's status 34 ends the program; the earlier dump stays.
TEST_F(DumpDraft, DumpOnAFullDiskLeavesTheEarlierTextFileAsItWas) {
  std::string records;
  char record[96];
  for (int i = 0; i < 2'000; ++i) {
    std::snprintf(record, sizeof record, "%06d NAME-%06d%19s CITY%16s GB 20200101 %09d\n", i, i, "",
                  "", i);
    records += record;
  }
  dir.write("many.txt", records);
  ASSERT_EQ(kestril({"LOAD", "many.txt", "many.dat"}).exit_status, 0);
  fs::create_directory(dir / "small");
  if (::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  dir.write("small/d.txt", earlier);
  const Outcome dump = kestril({"DUMP", "many.dat", "small/d.txt"});
  const std::string after = dir.read("small/d.txt");
  const bool draft_left = fs::exists(dir / "small/d.txt.kestril-partial");
  ::umount((dir / "small").c_str());
  EXPECT_EQ(dump.exit_status, 1) << dump.out << dump.err;
  EXPECT_NE(dump.err.find("status = 34"), std::string::npos) << dump.err;
  EXPECT_EQ(after, earlier);
  EXPECT_FALSE(draft_left);
  EXPECT_NE(dump.err.find("small/d.txt is left as it was"), std::string::npos) << dump.err;
}

// A DUMP that ends well replaces the earlier file, which keeps its mode; a
// link is written through and stays a link.
TEST_F(DumpDraft, DumpThatEndsWellReplacesTheFileBehindTheName) {
  dir.write("d.txt", earlier);
  fs::permissions(dir / "d.txt", fs::perms(0604));
  Outcome dump = kestril({"DUMP", "customers.dat", "d.txt"});
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_NE(dump.out.find("0000032 records written to d.txt.kestril-partial"), std::string::npos)
      << dump.out;
  EXPECT_EQ(dump.err,
            "kestril: DUMP written whole to d.txt.kestril-partial, now in place of d.txt\n");
  EXPECT_EQ(dir.read("d.txt"), whole);
  EXPECT_EQ(mode_of(dir / "d.txt"), 0604u);
  EXPECT_FALSE(fs::exists(dir / "d.txt.kestril-partial"));

  fs::create_directory(dir / "real");
  dir.write("real/d.txt", earlier);
  fs::create_symlink("real/d.txt", dir / "link.txt");
  dump = kestril({"DUMP", "customers.dat", "link.txt"});
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(fs::read_symlink(dir / "link.txt"), "real/d.txt");
  EXPECT_EQ(dir.read("real/d.txt"), whole);
  EXPECT_FALSE(fs::exists(dir / "real/d.txt.kestril-partial"));
  EXPECT_FALSE(fs::exists(dir / "link.txt.kestril-partial"));
}

// A device is written directly, as the runtime opens it: standard output
// through a pipe gets the records among the console lines, /dev/null takes
// them; no draft is made beside either.
TEST_F(DumpDraft, DevicesAreWrittenDirectly) {
  const std::string kestril_command =
      "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\" " + shell_quote(KESTRIL_BINARY);
  Outcome dump = run_shell(
      dir.path(), kestril_command + " DUMP customers.dat /dev/stdout CUSTSEL CUSTFD CUSTREC | cat",
      "\n");
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  EXPECT_NE(dump.out.find(whole), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("0000032 records written to /dev/stdout "), std::string::npos)
      << dump.out;
  dump = kestril({"DUMP", "customers.dat", "/dev/null"});
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  EXPECT_NE(dump.out.find("0000032 records written to /dev/null "), std::string::npos) << dump.out;
  EXPECT_FALSE(fs::exists("/dev/null.kestril-partial"));
}

// A draft an earlier DUMP left (a run killed before it could remove it)
// stops the run before anything is written.
TEST_F(DumpDraft, DraftAlreadyThereStopsTheRun) {
  dir.write("d.txt", earlier);
  dir.write("d.txt.kestril-partial", "half a dump\n");
  const Outcome dump = kestril({"DUMP", "customers.dat", "d.txt"});
  EXPECT_EQ(dump.exit_status, 8);
  EXPECT_NE(dump.out.find("Error: d.txt.kestril-partial is in the way: a text file an earlier "
                          "DUMP left unfinished; remove it"),
            std::string::npos)
      << dump.out;
  EXPECT_EQ(dir.read("d.txt"), earlier);
  EXPECT_EQ(dir.read("d.txt.kestril-partial"), "half a dump\n");
}

}  // namespace
}  // namespace kestril::testing
