// The checks of the indexed file, through the real compiler and real
// indexed files: a LOAD or APPEND whose file does not hold its records after
// the run is put back; a DUMP or APPEND whose file misses an alternate index,
// has one short of entries, or whose layout gives other lengths than the
// file's is refused before it runs; CHECK says which check fails. Each
// damage is made by hand.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

namespace fs = std::filesystem;

// `count` customers with ids from `first` on, as 80-character records.
std::string customers(int first, int count) {
  std::string text;
  for (int id = first; id < first + count; ++id) {
    text += padded(std::to_string(id) + " Name " + std::to_string(id % 7), 37) +
            padded("City", 43) + "\n";
  }
  return text;
}

std::string last_line(const std::string& text) {
  const std::vector<std::string> lines = split_lines(text);
  return lines.empty() ? "" : lines.back();
}

// `bytes` as kestril writes them in a message: x"..." in upper-case hex.
std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "x\"";
  for (const unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 0xF];
  }
  return text + "\"";
}

// The files of a directory with their bytes, to show that a run left them.
std::map<std::string, std::string> files_of(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = TempDir::read_file(entry.path());
    }
  }
  return files;
}

// A fresh example directory with cust.dat (and cust.dat.1) loaded from the
// 32 customers of the worked example.
class Loaded : public ::testing::Test {
 protected:
  void SetUp() override {
    write_customer_example(dir);
    const Outcome load = run_in(dir, {"LOAD", "customers.txt", "cust.dat"});
    ASSERT_EQ(load.exit_status, 0) << load.err;
  }
  TempDir dir;
};

// The README's example: every check holds.
TEST_F(Loaded, CheckOfTheWorkedExampleHolds) {
  const auto before = files_of(dir.path());
  const Outcome check = run_in(dir, {"CHECK", "cust.dat"});
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_EQ(check.out,
            banner() +
                "ok      cust.dat is there: 32 records\n"
                "ok      cust.dat.1 is there: 32 entries for 32 records (the alternate key "
                "CUST-NAME)\n"
                "ok      the record layout makes records of 80 bytes, and the records of "
                "cust.dat are 80 bytes long\n"
                "ok      the record layout's primary key CUST-ID is 6 bytes long, and the keys "
                "of cust.dat are 6 bytes long\n"
                "ok      the records of cust.dat are filed under their bytes at byte 0, where the "
                "record layout puts the primary key CUST-ID\n"
                "ok      the entries of cust.dat.1 hold their records' bytes at byte 7, where the "
                "record layout puts the alternate key CUST-NAME\n"
                "ok      cust.dat passes the database library's verification\n"
                "ok      cust.dat.1 passes the database library's verification\n"
                " \nCHECK of cust.dat: all 8 checks hold\n" +
                end_of_job());
  EXPECT_EQ(check.err, "");
  // It changes nothing, and writes no program where it runs.
  EXPECT_EQ(files_of(dir.path()), before);
}

// The alternate index removed: the APPEND would make it anew, empty, and
// the DUMP fail with status 35 without naming it; both are refused, naming
// it, and nothing is created.
TEST_F(Loaded, MissingAlternateIndexIsRefusedAndNotMade) {
  fs::remove(dir / "cust.dat.1");
  const std::string indexed = dir.read("cust.dat");
  const std::string refused =
      " refused: cust.dat.1, the alternate index of the key CUST-NAME, is missing: put back "
      "the copy that belongs with cust.dat, or rebuild it: DUMP the file with a SELECT copylib "
      "that leaves out its alternate keys, then LOAD that dump with the full one; nothing was "
      "run";
  const Outcome append = run_in(dir, {"APPEND", "more-customers.txt", "cust.dat"});
  EXPECT_EQ(append.exit_status, 46);
  EXPECT_EQ(last_line(append.err), "kestril: APPEND" + refused);
  const Outcome dump = run_in(dir, {"DUMP", "cust.dat", "dump.txt"});
  EXPECT_EQ(dump.exit_status, 46);
  EXPECT_EQ(last_line(dump.err), "kestril: DUMP" + refused);
  EXPECT_FALSE(dir.exists("cust.dat.1"));
  EXPECT_FALSE(dir.exists("dump.txt"));
  EXPECT_EQ(dir.read("cust.dat"), indexed);

  const Outcome check = run_in(dir, {"CHECK", "cust.dat"});
  EXPECT_EQ(check.exit_status, 47);
  EXPECT_NE(check.out.find("FAILED  cust.dat.1, the alternate index of the key CUST-NAME, is "
                           "missing"),
            std::string::npos)
      << check.out;
  EXPECT_FALSE(dir.exists("cust.dat.1"));
}

// A layout whose alternate key CUST-NAME, of its length, lies two bytes
// later: the APPEND would add entries to cust.dat.1 made of the wrong bytes,
// so that a read by the name finds none of the new customers. Refused,
// naming the first entry and its record's bytes at the layout's place, the
// files unchanged; the worked example's own layout still appends.
TEST_F(Loaded, AppendWithAnAlternateKeyElsewhereInTheRecordIsRefused) {
  dir.write("SHIFTREC.cpy",
            "       01  CUSTOMER-RECORD.\n"
            "           05  CUST-ID             PIC X(6).\n"
            "           05  FILLER              PIC X(2).\n"
            "           05  CUST-NAME           PIC X(30).\n"
            "           05  FILLER              PIC X(42).\n");
  const std::string indexed = dir.read("cust.dat") + dir.read("cust.dat.1");
  const Outcome append =
      run_in(dir, {"APPEND", "more-customers.txt", "cust.dat"}, {"CUSTSEL", "CUSTFD", "SHIFTREC"});
  EXPECT_EQ(append.exit_status, 46);
  // The first name in order, Andersen, Freja, and what her record holds
  // from byte 8 on.
  const std::string name = padded("Andersen, Freja", 30);
  const std::string shifted = padded(name.substr(1), 30);
  EXPECT_EQ(last_line(append.err),
            "kestril: APPEND refused: the record layout puts the alternate key CUST-NAME at byte "
            "8 of the record (from 0), but entry 1 of cust.dat.1 (in key order) is " +
                hex_of(name) + ", and its record holds " + hex_of(shifted) +
                " there, and 31 more entries are so: the record layout does not match the "
                "indexed file, and the entries added would be filed under the wrong key. Check "
                "the record layout copylib against the program that writes the file; nothing "
                "was run");
  EXPECT_EQ(dir.read("cust.dat") + dir.read("cust.dat.1"), indexed);
  EXPECT_FALSE(dir.exists("cust.dat.kestril-kept"));
  // CHECK with that layout says the same, as one failing check.
  const Outcome check = run_in(dir, {"CHECK", "cust.dat"}, {"CUSTSEL", "CUSTFD", "SHIFTREC"});
  EXPECT_EQ(check.exit_status, 47);
  EXPECT_NE(check.out.find("FAILED  the record layout puts the alternate key CUST-NAME at byte 8"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("CHECK of cust.dat: 1 of 8 checks failed"), std::string::npos)
      << check.out;
  EXPECT_EQ(run_in(dir, {"APPEND", "more-customers.txt", "cust.dat"}).exit_status, 0);
}

// cust.dat.1 from a smaller load of the same layout: a DUMP would run, and
// a read by the alternate key miss records; refused, and CHECK fails,
// naming the file.
TEST_F(Loaded, AlternateIndexOfAnotherLoadIsRefused) {
  const TempDir other;
  write_customer_example(other);
  other.write("five.txt", customers(500000, 5));
  ASSERT_EQ(run_in(other, {"LOAD", "five.txt", "cust.dat"}).exit_status, 0);
  fs::copy_file(other / "cust.dat.1", dir / "cust.dat.1", fs::copy_options::overwrite_existing);

  const std::string shortfall =
      "the file's alternate index cust.dat.1 holds 5 entries for 32 records: rebuild it";
  const Outcome dump = run_in(dir, {"DUMP", "cust.dat", "dump.txt"});
  EXPECT_EQ(dump.exit_status, 46);
  EXPECT_TRUE(last_line(dump.err).starts_with("kestril: DUMP refused: " + shortfall)) << dump.err;
  EXPECT_FALSE(dir.exists("dump.txt"));

  const Outcome check = run_in(dir, {"CHECK", "cust.dat"});
  EXPECT_EQ(check.exit_status, 47);
  EXPECT_NE(check.out.find("FAILED  " + shortfall), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("CHECK of cust.dat: 1 of 6 checks failed"), std::string::npos)
      << check.out;
}

// A file cut short: CHECK finds it unreadable and the verification fails.
TEST_F(Loaded, CheckFailsOnAFileCutShort) {
  fs::resize_file(dir / "cust.dat", fs::file_size(dir / "cust.dat") / 2 + 100);
  const Outcome check = run_in(dir, {"CHECK", "cust.dat"});
  EXPECT_EQ(check.exit_status, 47);
  EXPECT_NE(check.out.find("FAILED  cust.dat fails the database library's verification: "),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("ok      cust.dat.1 passes the database library's verification"),
            std::string::npos)
      << check.out;
}

// A layout with packed, binary, OCCURS and REDEFINES items, of 30 bytes, the
// lengths taken from the compiler; the same layout a byte longer or shorter
// at its end. A DUMP or APPEND with the wrong one is refused with both
// lengths before any record is copied.
TEST(Lengths, LayoutOfAnotherLengthIsRefusedBeforeAnyRecordIsCopied) {
  const TempDir dir;
  dir.write("PARTSEL.cpy", indexed_select("PART-FILE", "PART-NO"));
  auto layout = [](const std::string& last) {
    return "       01  PART-RECORD.\n"
           "           05  PART-NO             PIC X(6).\n"
           "           05  PART-PRICE          PIC S9(7)V99 COMP-3.\n"
           "           05  PART-STOCK          PIC S9(4) COMP.\n"
           "           05  PART-BINS.\n"
           "               10  PART-BIN        PIC X(4) OCCURS 3 TIMES.\n"
           "           05  PART-BIN-TEXT REDEFINES PART-BINS PIC X(12).\n"
           "           05  PART-NOTE           PIC X(" +
           last + ").\n";
  };
  dir.write("PARTREC.cpy", layout("5"));
  dir.write("LONGREC.cpy", layout("6"));
  dir.write("SHORTREC.cpy", layout("4"));
  // Printable bytes stand in the binary and packed fields: nothing here
  // computes with them.
  std::string parts;
  for (int part = 0; part < 20; ++part) {
    parts += std::to_string(100000 + part) + "PRICESTBIN1BIN2BIN3NOTE" + std::to_string(part % 10) +
             "\n";
  }
  dir.write("parts.txt", parts);
  dir.write("more.txt", "200000PRICESTBIN1BIN2BIN3NOTEX\n");
  const std::vector<std::string> right = {"PARTSEL", "NOFD", "PARTREC"};
  ASSERT_EQ(run_in(dir, {"LOAD", "parts.txt", "parts.dat"}, right).exit_status, 0);
  const Outcome check = run_in(dir, {"CHECK", "parts.dat"}, right);
  EXPECT_EQ(check.exit_status, 0) << check.out;
  EXPECT_NE(check.out.find("the record layout makes records of 30 bytes, and the records of "
                           "parts.dat are 30 bytes long"),
            std::string::npos)
      << check.out;
  const std::string indexed = dir.read("parts.dat");

  struct Case {
    std::string layout;
    std::string length;
  };
  for (const Case& c : {Case{"LONGREC", "31"}, Case{"SHORTREC", "29"}}) {
    const std::vector<std::string> wrong = {"PARTSEL", "NOFD", c.layout};
    const std::string refused = " refused: the record layout makes records of " + c.length +
                                " bytes, but the records of parts.dat are 30 bytes long: the "
                                "record layout does not match the indexed file; nothing was run";
    const Outcome dump = run_in(dir, {"DUMP", "parts.dat", "dump.txt"}, wrong);
    EXPECT_EQ(dump.exit_status, 46) << c.layout;
    EXPECT_EQ(last_line(dump.err), "kestril: DUMP" + refused);
    EXPECT_FALSE(dir.exists("dump.txt"));
    const Outcome append = run_in(dir, {"APPEND", "more.txt", "parts.dat"}, wrong);
    EXPECT_EQ(append.exit_status, 46) << c.layout;
    EXPECT_EQ(last_line(append.err), "kestril: APPEND" + refused);
    EXPECT_EQ(dir.read("parts.dat"), indexed);
    EXPECT_FALSE(dir.exists("parts.dat.kestril-kept"));
    const Outcome failed_check = run_in(dir, {"CHECK", "parts.dat"}, wrong);
    EXPECT_EQ(failed_check.exit_status, 47) << c.layout;
  }
  // The right layout still appends.
  EXPECT_EQ(run_in(dir, {"APPEND", "more.txt", "parts.dat"}, right).exit_status, 0);
}

// A layout whose primary key, of the file's key length, lies elsewhere in a
// record of the file's length: the runtime files each record an APPEND adds
// under the bytes there, so the new records would stand under the wrong key
// (and a record whose true key is in the file already be added beside it).
// The APPEND is refused, naming the first record and its bytes there; a
// DUMP, which reads the records in the file's order whatever the layout
// says, still runs.
TEST(Lengths, AppendWithThePrimaryKeyElsewhereInTheRecordIsRefused) {
  const TempDir dir;
  dir.write("PARTSEL.cpy", indexed_select("PART-FILE", "PART-NO"));
  dir.write("PARTREC.cpy",
            "       01  PART-RECORD.\n"
            "           05  PART-NO             PIC X(6).\n"
            "           05  PART-NOTE           PIC X(14).\n");
  dir.write("MOVEDREC.cpy",
            "       01  PART-RECORD.\n"
            "           05  PART-NOTE           PIC X(4).\n"
            "           05  PART-NO             PIC X(6).\n"
            "           05  FILLER              PIC X(10).\n");
  dir.write("parts.txt", "100001note of 100001\n100002note of 100002\n");
  dir.write("more.txt", "100003note of 100003\n");
  const std::vector<std::string> right = {"PARTSEL", "NOFD", "PARTREC"};
  const std::vector<std::string> moved = {"PARTSEL", "NOFD", "MOVEDREC"};
  ASSERT_EQ(run_in(dir, {"LOAD", "parts.txt", "parts.dat"}, right).exit_status, 0);
  const std::string indexed = dir.read("parts.dat");

  const Outcome append = run_in(dir, {"APPEND", "more.txt", "parts.dat"}, moved);
  EXPECT_EQ(append.exit_status, 46);
  EXPECT_EQ(last_line(append.err),
            "kestril: APPEND refused: the record layout puts the primary key PART-NO at byte 4 "
            "of the record (from 0), but record 1 of parts.dat (in key order) is filed under the "
            "key x\"313030303031\" and holds x\"30316E6F7465\" there, and 1 more record is filed "
            "so: the record layout does not match the indexed file, and the records added would "
            "be filed under the wrong key. Check the record layout copylib against the program "
            "that writes the file; nothing was run");
  EXPECT_EQ(dir.read("parts.dat"), indexed);
  EXPECT_FALSE(dir.exists("parts.dat.kestril-kept"));

  const Outcome dump = run_in(dir, {"DUMP", "parts.dat", "dump.txt"}, moved);
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dir.read("dump.txt"), dir.read("parts.txt"));
  // The right layout appends, and a record whose key is there already is
  // refused by the runtime as a duplicate, not filed beside it.
  EXPECT_EQ(run_in(dir, {"APPEND", "more.txt", "parts.dat"}, right).exit_status, 0);
  EXPECT_EQ(run_in(dir, {"APPEND", "more.txt", "parts.dat"}, right).exit_status, 1);
}

// The same for a split key, whose parts the layout puts elsewhere: the key
// the runtime makes of a record is its parts' bytes one after the other.
TEST(Lengths, AppendWithASplitKeysPartsElsewhereIsRefused) {
  const TempDir dir;
  dir.write("PARTSEL.cpy",
            "           SELECT PART-FILE ASSIGN TO PARTFILE\n"
            "               ORGANIZATION IS INDEXED\n"
            "               ACCESS MODE IS DYNAMIC\n"
            "               RECORD KEY IS PART-KEY = PART-PLANT PART-NO.\n");
  dir.write("PARTREC.cpy",
            "       01  PART-RECORD.\n"
            "           05  PART-NO             PIC X(6).\n"
            "           05  PART-PLANT          PIC X(2).\n"
            "           05  PART-NOTE           PIC X(12).\n");
  dir.write("MOVEDREC.cpy",
            "       01  PART-RECORD.\n"
            "           05  PART-PLANT          PIC X(2).\n"
            "           05  PART-NO             PIC X(6).\n"
            "           05  PART-NOTE           PIC X(12).\n");
  dir.write("parts.txt", "100001P1note 1\n100002P2note 2\n");
  dir.write("more.txt", "100003P1note 3\n");
  const std::vector<std::string> right = {"PARTSEL", "NOFD", "PARTREC"};
  const std::vector<std::string> moved = {"PARTSEL", "NOFD", "MOVEDREC"};
  ASSERT_EQ(run_in(dir, {"--lenient", "LOAD", "parts.txt", "parts.dat"}, right).exit_status, 0);
  const std::string indexed = dir.read("parts.dat");

  const Outcome append = run_in(dir, {"--lenient", "APPEND", "more.txt", "parts.dat"}, moved);
  EXPECT_EQ(append.exit_status, 46);
  EXPECT_EQ(last_line(append.err),
            "kestril: APPEND refused: the record layout puts the primary key PART-KEY at bytes 0 "
            "to 1 and 2 to 7 of the record (from 0), but record 1 of parts.dat (in key order) is "
            "filed under the key x\"5031313030303031\" and holds x\"3130303030315031\" there, "
            "and 1 more record is filed so: the record layout does not match the indexed file, "
            "and the records added would be filed under the wrong key. Check the record layout "
            "copylib against the program that writes the file; nothing was run");
  EXPECT_EQ(dir.read("parts.dat"), indexed);

  const Outcome check = run_in(dir, {"--lenient", "CHECK", "parts.dat"}, right);
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("the records of parts.dat are filed under their bytes at bytes 6 to 7 "
                           "and 0 to 5, where the record layout puts the primary key PART-KEY"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(run_in(dir, {"--lenient", "APPEND", "more.txt", "parts.dat"}, right).exit_status, 0);
}

// A record of varying length: the file's records must lie within the
// shortest and longest the compiler makes of the FD's RECORD VARYING.
TEST(Lengths, RecordsOfVaryingLengthLieWithinTheLayouts) {
  const TempDir dir;
  dir.write("VSEL.cpy", indexed_select("V-FILE", "V-ID"));
  dir.write("VREC.cpy",
            "       01  V-RECORD.\n"
            "           05  V-ID                PIC X(4).\n"
            "           05  V-TEXT              PIC X(21).\n");
  auto varying = [](int shortest, int longest) {
    return "       FD  V-FILE\n           RECORD VARYING IN SIZE FROM " + std::to_string(shortest) +
           " TO " + std::to_string(longest) + " CHARACTERS.\n";
  };
  dir.write("WIDE.cpy", varying(10, 30));
  dir.write("NARROW.cpy", varying(10, 18));
  dir.write("SHORTREC.cpy",
            "       01  V-RECORD.\n"
            "           05  V-ID                PIC X(4).\n"
            "           05  V-TEXT              PIC X(14).\n");
  dir.write("v.txt", "0001one\n0002two\n");
  ASSERT_EQ(run_in(dir, {"LOAD", "v.txt", "v.dat"}, {"VSEL", "NOFD", "VREC"}).exit_status, 0);

  const Outcome wide = run_in(dir, {"CHECK", "v.dat"}, {"VSEL", "WIDE", "VREC"});
  EXPECT_EQ(wide.exit_status, 0) << wide.out;
  EXPECT_NE(wide.out.find("ok      the record layout makes records of 10 to 30 bytes, and the "
                          "records of v.dat are 25 bytes long"),
            std::string::npos)
      << wide.out;
  const Outcome narrow = run_in(dir, {"DUMP", "v.dat", "dump.txt"}, {"VSEL", "NARROW", "SHORTREC"});
  EXPECT_EQ(narrow.exit_status, 46);
  EXPECT_EQ(last_line(narrow.err),
            "kestril: DUMP refused: the record layout makes records of 10 to 18 bytes, but the "
            "records of v.dat are 25 bytes long: the record layout does not match the indexed "
            "file; nothing was run");
  EXPECT_FALSE(dir.exists("dump.txt"));
}

// A DUMP by a signed packed primary key says once that the records come in
// the order of the key's bytes.
TEST(Lengths, DumpBySignedPackedKeyNotesTheOrder) {
  const TempDir dir;
  dir.write("NUMSEL.cpy", indexed_select("NUM-FILE", "NUM-KEY"));
  dir.write("NUMREC.cpy",
            "       01  NUM-RECORD.\n"
            "           05  NUM-KEY             PIC S9(5) COMP-3.\n"
            "           05  NUM-TEXT            PIC X(10).\n");
  dir.write("empty.txt", "");
  const std::vector<std::string> names = {"NUMSEL", "NOFD", "NUMREC"};
  ASSERT_EQ(run_in(dir, {"LOAD", "empty.txt", "num.dat"}, names).exit_status, 0);
  const Outcome dump = run_in(dir, {"DUMP", "num.dat", "dump.txt"}, names);
  EXPECT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_NE(dump.err.find("kestril: note: the primary key NUM-KEY holds a signed binary or "
                          "packed number: the DUMP writes the records in the order of the "
                          "key's bytes, which is not the order of the numbers\n"),
            std::string::npos)
      << dump.err;
}

// A small tmpfs of its own, as root: the data files of a run go there, the
// run's own files (the program and its listing) elsewhere.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: mounting a small tmpfs needs root";
    fs::create_directory(mount_point());
    if (::mount("tmpfs", mount_point().c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
    write_customer_example(dir);
  }
  void TearDown() override {
    if (mounted) ::umount(mount_point().c_str());
  }
  fs::path mount_point() const { return dir / "small"; }
  // Fills the tmpfs up to `free_bytes` free.
  void leave_free(std::uintmax_t free_bytes) const {
    struct statvfs status {};
    ASSERT_EQ(::statvfs(mount_point().c_str(), &status), 0);
    const std::uintmax_t available = status.f_bavail * status.f_frsize;
    ASSERT_GT(available, free_bytes);
    std::ofstream(mount_point() / "filler", std::ios::binary)
        << std::string(available - free_bytes, 'x');
  }

  TempDir dir;
  bool mounted = false;
};

// The runtime writes its last pages when it closes the file, and a failure
// there does not fail the program, which says its records were loaded:
// the check after the run finds the file short and puts it back byte for
// byte.
TEST_F(FullDisk, LoadAndAppendThatLoseRecordsArePutBack) {
  dir.write("batch.txt", customers(600000, 300));
  ASSERT_EQ(run_in(dir, {"LOAD", "customers.txt", "small/cust.dat"}).exit_status, 0);
  const std::string indexed = TempDir::read_file(mount_point() / "cust.dat");
  const std::string alternate = TempDir::read_file(mount_point() / "cust.dat.1");

  struct Case {
    std::string mode;
    std::uintmax_t free_bytes;  // room for the kept copy of an APPEND, not for the batch
  };
  for (const Case& c : {Case{"LOAD", 24 * 1024}, Case{"APPEND", 64 * 1024}}) {
    leave_free(c.free_bytes);
    const Outcome outcome = run_in(dir, {c.mode, "batch.txt", "small/cust.dat"});
    fs::remove(mount_point() / "filler");
    EXPECT_EQ(outcome.exit_status, 45) << c.mode << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << c.mode;
    EXPECT_NE(outcome.out.find("0000300 records loaded to small/cust.dat"), std::string::npos)
        << c.mode << "\n"
        << outcome.out;
    EXPECT_NE(outcome.err.find("kestril: " + c.mode + " check failed: "), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("the disk may be full"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("kestril: " + c.mode +
                               " failed its check; small/cust.dat put back as it was before "
                               "the run\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(TempDir::read_file(mount_point() / "cust.dat"), indexed) << c.mode;
    EXPECT_EQ(TempDir::read_file(mount_point() / "cust.dat.1"), alternate) << c.mode;
    EXPECT_FALSE(fs::exists(mount_point() / "cust.dat.kestril-kept")) << c.mode;
    EXPECT_FALSE(fs::exists(mount_point() / "cust.dat.1.kestril-kept")) << c.mode;
  }
  // With room, the same batch appends, and the file checks out.
  const Outcome append = run_in(dir, {"APPEND", "batch.txt", "small/cust.dat"});
  EXPECT_EQ(append.exit_status, 0) << append.err;
  const Outcome check = run_in(dir, {"CHECK", "small/cust.dat"});
  EXPECT_EQ(check.exit_status, 0) << check.out;
  EXPECT_NE(check.out.find("small/cust.dat is there: 332 records"), std::string::npos) << check.out;
}

// CHECK takes the indexed file and three copylibs; a missing indexed file
// is one failing check, and a run mode word that is none of the four is
// refused as before.
TEST(CheckMode, ArgumentsAndAMissingFile) {
  const TempDir dir;
  write_customer_example(dir);
  const Outcome missing = run_in(dir, {"check", "none.dat"});
  EXPECT_EQ(missing.exit_status, 47);
  EXPECT_NE(missing.out.find("FAILED  none.dat does not exist\n"), std::string::npos)
      << missing.out;
  EXPECT_NE(missing.out.find("CHECK of none.dat: 2 of 2 checks failed"), std::string::npos)
      << missing.out;
  EXPECT_FALSE(dir.exists("KESTRILX.COB"));

  const Outcome other = run_in(dir, {"CHECKS", "none.dat"});
  EXPECT_EQ(other.exit_status, 8);
  EXPECT_EQ(other.out, banner() + run_mode_error());
}

}  // namespace
}  // namespace kestril::testing
