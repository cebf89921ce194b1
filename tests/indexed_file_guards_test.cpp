// The indexed file under faults, through the real compiler and runtime: runs
// on one indexed file from two directories, a run killed while it keeps a
// copy, a name the runtime maps, an indexed file that is no regular file, an
// output named over a file of the run, and a full disk. Each runs under a
// file size limit and a timeout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

namespace fs = std::filesystem;

// Customers `first` to `last`, their names in `names` groups (the runtime
// takes longer the more duplicates an alternate key has).
std::string customers(int first, int last, int names = 5) {
  std::string text;
  for (int id = first; id <= last; ++id) {
    const std::string number = std::to_string(100000 + id).substr(1);
    text += "C" + number + padded("NAME " + std::to_string(id % names), 30) + "\n";
  }
  return text;
}

void write_copylibs(const TempDir& dir, const std::string& under = "") {
  dir.write(under + "CUSTSEL.cpy", customer_select_two_keys);
  dir.write(under + "CUSTREC.cpy", customer_layout_id_and_name);
}

std::string kestril(const std::vector<std::string>& arguments) {
  std::string command = "ulimit -f 100000; timeout 60 " + shell_quote(KESTRIL_BINARY);
  for (const std::string& argument : arguments) command += " " + shell_quote(argument);
  return command;
}

std::vector<std::string> arguments(const std::string& mode, const std::string& read,
                                   const std::string& written) {
  return {mode, read, written, "CUSTSEL", "NOFD", "CUSTREC"};
}

// The records of the indexed file `name` of `dir`, in key order, as a DUMP
// of its own directory gets them.
std::vector<std::string> dumped(const TempDir& dir, const std::string& name) {
  const TempDir scratch;
  write_copylibs(scratch);
  const Outcome outcome = run_shell(
      scratch.path(), kestril(arguments("DUMP", (dir / name).string(), "dump.txt")), "\n");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  return records_of(scratch.read("dump.txt"));
}

std::vector<std::string> kept_files_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".kestril-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// ---------------------------------------------------------------------------
// Two runs on one indexed file from two directories: the first holds it
// while its program waits for its reply; the second, started then, says it
// waits, and does its work once the first has ended. Both end with 0 and the
// file holds what the two did one after the other.

struct TwoRuns {
  const char* name;
  std::string first_mode;
  std::string second_mode;
  std::string held;  // what the shared file holds before
  std::string first_records;
  std::string second_records;
  std::string after;  // what it holds after both
};

const TwoRuns two_runs[] = {
    {"LoadThenDump", "LOAD", "DUMP", customers(1, 5), customers(10, 20), "", customers(10, 20)},
    {"LoadThenLoad", "LOAD", "LOAD", customers(1, 5), customers(10, 20), customers(30, 35),
     customers(30, 35)},
    {"AppendThenAppend", "APPEND", "APPEND", customers(1, 5), customers(10, 20), customers(30, 35),
     customers(1, 5) + customers(10, 20) + customers(30, 35)},
};

void PrintTo(const TwoRuns& c, std::ostream* out) { *out << c.name; }

class TwoDirectories : public ::testing::TestWithParam<TwoRuns> {};

TEST_P(TwoDirectories, OneWaitsForTheOther) {
  const TwoRuns& c = GetParam();
  const TempDir dir;
  write_copylibs(dir, "one/");
  write_copylibs(dir, "two/");
  dir.write("held.txt", c.held);
  dir.write("first.txt", c.first_records);
  dir.write("second.txt", c.second_records);
  ASSERT_EQ(run_shell(dir.path() / "one",
                      kestril(arguments("LOAD", "../held.txt", "../shared.dat")), "\n")
                .exit_status,
            0);
  const bool second_dumps = c.second_mode == "DUMP";
  const std::vector<std::string> second =
      second_dumps ? arguments("DUMP", "../shared.dat", "../dump.txt")
                   : arguments(c.second_mode, "../second.txt", "../shared.dat");

  const std::string script =
      "mkfifo reply; exec 3<>reply; "
      "( cd one && " +
      kestril(arguments(c.first_mode, "../first.txt", "../shared.dat")) +
      " <../reply >../first.out 2>../first.err; echo $? >../first.status ) & "
      "for i in $(seq 600); do grep -q 'Press any key' first.out && break; sleep 0.05; done; "
      "( cd two && echo | " +
      kestril(second) +
      " >../second.out 2>../second.err; echo $? >../second.status ) & "
      "for i in $(seq 600); do grep -q 'waiting for another run on' second.err && break; "
      "sleep 0.05; done; "
      "echo >&3; wait";
  const Outcome outcome = run_shell(dir.path(), script);

  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(dir.read("first.status"), "0\n") << dir.read("first.err");
  EXPECT_EQ(dir.read("second.status"), "0\n") << dir.read("second.err");
  EXPECT_EQ(dir.read("second.err"),
            "kestril: waiting for another run on ../shared.dat to end (it holds "
            "../shared.dat.kestril-lock)\n");
  if (second_dumps) {
    EXPECT_EQ(records_of(dir.read("dump.txt")), records_of(c.after));
  }
  EXPECT_EQ(dumped(dir, "shared.dat"), records_of(c.after));
  EXPECT_EQ(kept_files_in(dir), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(IndexedFile, TwoDirectories, ::testing::ValuesIn(two_runs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A directory holding cust.dat, loaded with `count` customers.

struct Loaded {
  TempDir dir;
  explicit Loaded(int count = 32) {
    write_copylibs(dir);
    dir.write("customers.txt", customers(1, count));
    const Outcome load =
        run_shell(dir.path(), kestril(arguments("LOAD", "customers.txt", "cust.dat")), "\n");
    EXPECT_EQ(load.exit_status, 0) << load.err;
  }
  Outcome run(const std::string& command, const std::string& input = "\n",
              const std::map<std::string, std::string>& environment = {}) const {
    return run_shell(dir.path(), command, input, environment);
  }
};

// kestril killed while it copies the indexed file for an APPEND (here by
// the file size limit, which the copy passes): what it leaves is never
// offered as the file's kept copy, and the next APPEND does its work.
TEST(IndexedFile, RunKilledWhileKeepingACopyLeavesNothingToPutBack) {
  const Loaded loaded(3000);
  const std::string before = loaded.dir.read("cust.dat");
  ASSERT_GT(before.size(), 100u * 1024);
  loaded.dir.write("more.txt", customers(5001, 5003));
  const std::string append =
      shell_quote(KESTRIL_BINARY) + " APPEND more.txt cust.dat CUSTSEL NOFD CUSTREC";

  const Outcome killed = loaded.run("ulimit -f 100; " + append);
  EXPECT_EQ(killed.exit_status, 128 + SIGXFSZ) << killed.err;
  EXPECT_EQ(loaded.dir.read("cust.dat"), before);
  for (const std::string& name : kept_files_in(loaded.dir)) {
    EXPECT_FALSE(name.ends_with(".kestril-kept")) << name;
  }

  const Outcome next = loaded.run(kestril(arguments("APPEND", "more.txt", "cust.dat")));
  EXPECT_EQ(next.exit_status, 0) << next.err;
  EXPECT_EQ(dumped(loaded.dir, "cust.dat"), records_of(customers(1, 3000) + customers(5001, 5003)));
  EXPECT_EQ(kept_files_in(loaded.dir), std::vector<std::string>{});
}

// The runtime opens the name DD_cust_dat gives: that file is the one kept
// and put back when the LOAD fails, and the file of the literal name is left
// alone; standard error says once which file is used.
TEST(IndexedFile, MappedNameIsTheFileKeptAndPutBack) {
  const Loaded loaded;
  fs::create_directory(loaded.dir / "data");
  fs::rename(loaded.dir / "cust.dat", loaded.dir / "data/real.dat");
  fs::rename(loaded.dir / "cust.dat.1", loaded.dir / "data/real.dat.1");
  const std::string real = loaded.dir.read("data/real.dat");
  loaded.dir.write("cust.dat", "a file of the name as given\n");
  loaded.dir.write("dup.txt", customers(40, 45) + customers(42, 42));

  const Outcome outcome = loaded.run(kestril(arguments("LOAD", "dup.txt", "cust.dat")), "\n",
                                     {{"DD_cust_dat", "data/real.dat"}});

  EXPECT_EQ(outcome.exit_status, 1) << outcome.err;
  const std::vector<std::string> errors = split_lines(outcome.err);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(),
            "kestril: the runtime opens the indexed file cust.dat as data/real.dat; that file is "
            "the one used");
  EXPECT_EQ(errors.back(),
            "kestril: LOAD failed with status 1; data/real.dat put back as it was before the run");
  EXPECT_EQ(loaded.dir.read("data/real.dat"), real);
  EXPECT_EQ(loaded.dir.read("cust.dat"), "a file of the name as given\n");
  EXPECT_FALSE(loaded.dir.exists("cust.dat.1"));
}

// With DB_HOME set the runtime opens an indexed file of a relative name in
// the database environment there, not here: such a run is refused before
// anything is written, the file here and the environment's directory left as
// they were (a LOAD would otherwise report its records loaded while this
// file kept its old ones and a file of that name there was replaced). An
// absolute name is the file opened, and runs.
TEST(IndexedFile, DatabaseHomeWithARelativeNameIsRefused) {
  const std::string refusal =
      "(DB_HOME is set (home): the runtime opens an indexed file named by a relative path "
      "inside that Berkeley DB environment, not here. Name the indexed file by its absolute "
      "path, or unset DB_HOME)";
  for (const std::string mode : {"LOAD", "APPEND", "DUMP"}) {
    SCOPED_TRACE(mode);
    const Loaded loaded;
    fs::create_directory(loaded.dir / "home");
    loaded.dir.write("home/cust.dat", "another file of this name\n");
    loaded.dir.write("more.txt", customers(40, 45));
    const std::string before = loaded.dir.read("cust.dat");
    fs::remove(loaded.dir / "KESTRILX.COB");
    const std::vector<std::string> args = mode == "DUMP"
                                              ? arguments("DUMP", "cust.dat", "dump.txt")
                                              : arguments(mode, "more.txt", "cust.dat");

    const Outcome outcome = loaded.run(kestril(args), "\n", {{"DB_HOME", "home"}});

    EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
    EXPECT_EQ(outcome.out,
              banner() + framed({"Error: cannot tell which file the runtime opens as the indexed "
                                 "file! cust.dat",
                                 refusal}));
    EXPECT_EQ(loaded.dir.read("cust.dat"), before);
    EXPECT_EQ(loaded.dir.read("home/cust.dat"), "another file of this name\n");
    EXPECT_FALSE(loaded.dir.exists("home/cust.dat.1"));
    EXPECT_FALSE(loaded.dir.exists("dump.txt"));
    EXPECT_FALSE(loaded.dir.exists("KESTRILX.COB"));
  }

  const Loaded loaded;
  fs::create_directory(loaded.dir / "home");
  loaded.dir.write("more.txt", customers(40, 45));
  const std::string absolute = (loaded.dir / "cust.dat").string();
  const Outcome outcome =
      loaded.run(kestril(arguments("APPEND", "more.txt", absolute)), "\n", {{"DB_HOME", "home"}});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(dumped(loaded.dir, "cust.dat"), records_of(customers(1, 32) + customers(40, 45)));
}

// A FIFO or a device in the place of the indexed file or one of its key
// files is refused at once, before anything is written, and stays as it was.
TEST(IndexedFile, FifoOrDeviceIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::string mode;
    std::string special;  // the file made special
    bool device;          // else a FIFO
    std::string kind;
  };
  const Case cases[] = {
      {"FifoLoad", "LOAD", "cust.dat", false, "a FIFO"},
      {"FifoKeyFileAppend", "APPEND", "cust.dat.1", false, "a FIFO"},
      {"FifoDump", "DUMP", "cust.dat", false, "a FIFO"},
      {"DeviceAppend", "APPEND", "cust.dat", true, "a character device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded;
    fs::remove(loaded.dir / c.special);
    const std::string path = (loaded.dir / c.special).string();
    if (c.device) {
      // A copy of /dev/null, as mknod makes it.
      if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
      }
    } else {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    }
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    loaded.dir.write("more.txt", customers(40, 41));
    const std::vector<std::string> args = c.mode == "DUMP"
                                              ? arguments("DUMP", "cust.dat", "dump.txt")
                                              : arguments(c.mode, "more.txt", "cust.dat");
    fs::remove(loaded.dir / "KESTRILX.COB");
    const auto started = std::chrono::steady_clock::now();
    const Outcome outcome = loaded.run(kestril(args));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
    EXPECT_EQ(outcome.out, banner() + framed({"Error: indexed file is " + c.kind +
                                              ", not a regular file! " + c.special}));
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_FALSE(loaded.dir.exists("KESTRILX.COB"));
    EXPECT_EQ(kept_files_in(loaded.dir), std::vector<std::string>{});
  }
}

// A text file named as a file of the indexed file: a DUMP would create it
// over the file it reads (the primary emptied, status 7; an alternate index
// written over with lines, status 0), a LOAD would set it aside before its
// program reads it. Refused before anything is written, naming both; the
// indexed file stays as it was.
TEST(IndexedFile, TextFileThatIsAFileOfTheIndexedFileIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string line;
  };
  const std::string dump_end =
      ", which the DUMP reads: creating the text file would destroy it. Name a text file of its "
      "own; nothing was run, and cust.dat was not touched";
  const Case cases[] = {
      {"DumpOverThePrimary", arguments("DUMP", "cust.dat", "cust.dat"), 46,
       "kestril: DUMP not run: the text file cust.dat is the indexed file cust.dat itself" +
           dump_end},
      {"DumpOverTheAlternateIndex", arguments("DUMP", "cust.dat", "cust.dat.1"), 46,
       "kestril: DUMP not run: the text file cust.dat.1 is a file of the indexed file cust.dat "
       "(its alternate index cust.dat.1)" +
           dump_end},
      {"DumpThroughALink", arguments("DUMP", "cust.dat", "link.txt"), 46,
       "kestril: DUMP not run: the text file link.txt is the indexed file cust.dat itself" +
           dump_end},
      {"CsvDumpOverThePrimary",
       {"--format=csv", "DUMP", "cust.dat", "./cust.dat", "CUSTSEL", "NOFD", "CUSTREC"}, 46,
       "kestril: DUMP not run: the text file ./cust.dat is the indexed file cust.dat itself" +
           dump_end},
      {"LoadOfTheAlternateIndexToBe", arguments("LOAD", "new.dat.1", "new.dat"), 44,
       "kestril: LOAD not run: the text file new.dat.1 is a file of the indexed file new.dat "
       "(its alternate index new.dat.1), which the LOAD writes: its files are set aside before "
       "the text file is read. Name a text file of its own; nothing was run, and new.dat was "
       "not touched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded;
    fs::create_symlink("cust.dat", loaded.dir / "link.txt");
    loaded.dir.write("new.dat.1", customers(40, 45));
    const std::string before = loaded.dir.read("cust.dat") + loaded.dir.read("cust.dat.1");

    const Outcome outcome = loaded.run(kestril(c.arguments));

    EXPECT_EQ(outcome.exit_status, c.status) << outcome.err;
    const std::vector<std::string> errors = split_lines(outcome.err);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), c.line);
    EXPECT_EQ(loaded.dir.read("cust.dat") + loaded.dir.read("cust.dat.1"), before);
    EXPECT_EQ(loaded.dir.read("new.dat.1"), customers(40, 45));
    EXPECT_FALSE(loaded.dir.exists("new.dat"));
    EXPECT_EQ(kept_files_in(loaded.dir), std::vector<std::string>{});
  }
}

// An output named over another file of the run is refused, the file kept:
// the generated source (argument 7), and what the compiler writes beside
// KESTRILX.COB when the command runs.
TEST(IndexedFile, OutputOverAFileOfTheRunIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    std::string kept;  // the file that stays as it was
    std::map<std::string, std::string> environment = {};
  };
  const auto with_output = [](const std::string& output) {
    std::vector<std::string> args = arguments("APPEND", "more.txt", "cust.dat");
    args.push_back(output);
    return args;
  };
  const Case cases[] = {
      {"IndexedFile", with_output("cust.dat"),
       "Error: output file is the indexed file! " + padded("cust.dat"), "cust.dat"},
      {"IndexedFileThroughAnotherPath", with_output("./cust.dat"),
       "Error: output file is the indexed file! " + padded("./cust.dat"), "cust.dat"},
      {"KeyFile", with_output("cust.dat.1"),
       "Error: output file is the indexed file! " + padded("cust.dat.1"), "cust.dat.1"},
      {"MappedIndexedFile",
       with_output("real.dat"),
       "Error: output file is the indexed file! " + padded("real.dat"),
       "real.dat",
       {{"DD_cust_dat", "real.dat"}}},
      {"TextFile", with_output("more.txt"),
       "Error: output file is the text file! " + padded("more.txt"), "more.txt"},
      {"SelectCopylib", with_output("CUSTSEL.cpy"),
       "Error: output file is a copylib of this run! " + padded("CUSTSEL.cpy"), "CUSTSEL.cpy"},
      {"ListingOverTheIndexedFile", arguments("APPEND", "more.txt", "KESTRILX.LST"),
       "Error: output file is the indexed file! KESTRILX.LST", "KESTRILX.LST"},
      {"ProgramOverTheTextFile", arguments("APPEND", "KESTRILX", "cust.dat"),
       "Error: output file is the text file! KESTRILX", "KESTRILX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded;
    fs::copy_file(loaded.dir / "cust.dat", loaded.dir / "real.dat");
    fs::copy_file(loaded.dir / "cust.dat", loaded.dir / "KESTRILX.LST",
                  fs::copy_options::overwrite_existing);
    loaded.dir.write("more.txt", customers(40, 41));
    loaded.dir.write("KESTRILX", customers(40, 41));
    const std::string kept = loaded.dir.read(c.kept);
    const std::string indexed = loaded.dir.read("cust.dat");

    const Outcome outcome = loaded.run(kestril(c.arguments), "\n", c.environment);

    EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
    EXPECT_EQ(outcome.out, banner() + framed({c.message}));
    EXPECT_EQ(loaded.dir.read(c.kept), kept);
    EXPECT_EQ(loaded.dir.read("cust.dat"), indexed);
  }
}

// KESTRILX.COB, KESTRILX.LST or KESTRILX as a symbolic link would have the
// run or the compiler write through it, onto any file it names; as a FIFO
// it would hold the run or the compiler: each is refused, the file behind
// the link untouched.
TEST(IndexedFile, GeneratedFileThatIsALinkOrAFifoIsRefused) {
  for (const bool fifo : {false, true}) {
    for (const std::string name : {"KESTRILX.COB", "KESTRILX.LST", "KESTRILX"}) {
      SCOPED_TRACE(name + (fifo ? " FIFO" : " link"));
      const Loaded loaded;
      loaded.dir.write("other-users-file", "precious\n");
      fs::remove(loaded.dir / name);
      if (fifo) {
        ASSERT_EQ(::mkfifo((loaded.dir / name).c_str(), 0644), 0);
      } else {
        fs::create_symlink("other-users-file", loaded.dir / name);
      }
      loaded.dir.write("more.txt", customers(40, 41));
      const std::string indexed = loaded.dir.read("cust.dat");

      const Outcome outcome = loaded.run(kestril(arguments("APPEND", "more.txt", "cust.dat")));

      EXPECT_EQ(outcome.exit_status, 8) << outcome.err;
      const std::string message =
          fifo ? "Error: output file is a FIFO, not a regular file! " + name
               : "Error: " + name +
                     " is a symbolic link, which the compiler would write through! Remove it, "
                     "then run again";
      EXPECT_EQ(outcome.out, banner() + framed({message}));
      EXPECT_EQ(loaded.dir.read("other-users-file"), "precious\n");
      EXPECT_EQ(fs::is_symlink(loaded.dir / name), !fifo);
      EXPECT_EQ(loaded.dir.read("cust.dat"), indexed);
    }
  }
}

// A disk that fills while the LOAD writes: the runtime's messages speak of
// keys, kestril says the disk is full, and the file is put back. The small
// disk is a file system of its own, mounted where this system lets a test.
TEST(IndexedFile, FullDiskDuringALoadIsSaidSo) {
  const TempDir dir;
  // The example's copylibs and 20,000 records of its layout: a LOAD of them
  // meets the full disk within a second or so.
  const std::string examples = std::string(KESTRIL_SOURCE_DIR) + "/examples/";
  std::string records;
  char record[96];
  for (int i = 0; i < 20'000; ++i) {
    std::snprintf(record, sizeof record, "%06d NAME-%06d%19s CITY%16s GB 20200101 %09d\n", i,
                  i % 80, "", "", i);
    records += record;
  }
  dir.write("big.txt", records);
  fs::create_directory(dir / "disk");
  const std::string mount =
      "mount -t tmpfs -o size=400k kestril-test " + shell_quote((dir / "disk").string());
  if (run_shell(dir.path(), mount + " 2>/dev/null").exit_status != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  for (const char* copylib : {"CUSTSEL.cpy", "CUSTFD.cpy", "CUSTREC.cpy"}) {
    dir.write(std::string("disk/") + copylib, TempDir::read_file(examples + copylib));
  }
  const Outcome outcome = run_shell(
      dir.path() / "disk",
      kestril({"LOAD", "../big.txt", "cust.dat", "CUSTSEL", "CUSTFD", "CUSTREC"}) + " 2>../err",
      "\n");
  const std::string err = dir.read("err");
  run_shell(dir.path(), "umount " + shell_quote((dir / "disk").string()));

  EXPECT_NE(outcome.exit_status, 0);
  EXPECT_NE(err.find("No space left on device"), std::string::npos);
  EXPECT_NE(err.find("kestril: the disk holding cust.dat is full: the runtime said \"No space "
                     "left on device\", and its messages about keys or records follow from "
                     "that; make room there, then run again\n"),
            std::string::npos)
      << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
  EXPECT_TRUE(err.ends_with(
      "kestril: LOAD failed with status 1; cust.dat removed, as it did not exist before the "
      "run\n"))
      << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
}

}  // namespace
}  // namespace kestril::testing
