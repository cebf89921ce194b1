// What the GnuCOBOL runtime does with the text file of a job, as docs/generated-program.md
// tells it: records cut or filled out to the layout on LOAD, lines written
// without trailing spaces on DUMP unless COB_LS_FIXED=TRUE, and a LOAD given
// its files in DUMP's order. Every run goes through the real compiler.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/binary.hpp"
#include "support/customer.hpp"
#include "support/job.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {
namespace {

// A record of 20 characters: an id of 6 and a name of 14.
void write_copylibs(const TempDir& dir) {
  dir.write("WSEL.cpy", indexed_select("W-FILE", "W-ID"));
  dir.write("WREC.cpy",
            "       01  W-RECORD.\n"
            "           05  W-ID                PIC X(6).\n"
            "           05  W-NAME              PIC X(14).\n");
}

Outcome run_job(const TempDir& dir, const std::string& mode, const std::string& read,
                const std::string& write, const std::map<std::string, std::string>& env = {}) {
  Job job = Job::of({mode, read, write}, {"WSEL", "NOFD", "WREC"});
  job.environment = env;
  return job.through_binary(dir);
}

// A LOAD cuts and fills records silently; a DUMP drops trailing spaces unless
// COB_LS_FIXED asks for fixed lines.
TEST(TextFile, LoadCutsAndFillsDumpTrimsUnlessFixed) {
  const TempDir dir;
  write_copylibs(dir);
  dir.write("in.txt",
            "000001Short\n"
            "000002Exactly twenty\n"
            "000003This line is longer than the layout\n");

  const Outcome load = run_job(dir, "LOAD", "in.txt", "w.dat");
  ASSERT_EQ(load.exit_status, 0) << load.err;
  EXPECT_NE(load.out.find("0000003 records loaded to w.dat"), std::string::npos) << load.out;
  EXPECT_EQ(load.err, "");

  const Outcome dump = run_job(dir, "DUMP", "w.dat", "plain.txt");
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  EXPECT_EQ(dir.read("plain.txt"),
            "000001Short\n"
            "000002Exactly twenty\n"
            "000003This line is l\n");

  const Outcome fixed = run_job(dir, "DUMP", "w.dat", "fixed.txt", {{"COB_LS_FIXED", "TRUE"}});
  ASSERT_EQ(fixed.exit_status, 0) << fixed.err;
  EXPECT_EQ(dir.read("fixed.txt"),
            "000001Short         \n"
            "000002Exactly twenty\n"
            "000003This line is l\n");
}

TEST(TextFile, LoadGivenItsFilesInDumpsOrder) {
  const TempDir dir;
  write_copylibs(dir);
  dir.write("in.txt", "000001Alpha\n000002Beta\n");
  ASSERT_EQ(run_job(dir, "LOAD", "in.txt", "w.dat").exit_status, 0);
  const std::string indexed = dir.read("w.dat");

  // An existing text file in the place of the indexed file: the runtime
  // refuses to open it (status 30), and neither file changes.
  const Outcome over_text = run_job(dir, "LOAD", "w.dat", "in.txt");
  EXPECT_EQ(over_text.exit_status, 1);
  EXPECT_NE(over_text.err.find("status = 30"), std::string::npos) << over_text.err;
  EXPECT_EQ(dir.read("in.txt"), "000001Alpha\n000002Beta\n");
  EXPECT_EQ(dir.read("w.dat"), indexed);

  // A text file that does not exist yet: the indexed file's bytes are loaded
  // as records into a new indexed file of that name. Which records those are
  // turns on where line feeds fall among the bytes, and the file's header
  // holds an id that changes from file to file; so the run either loads them
  // (status 0), meets one key twice (status 22) and then leaves no new file,
  // or, where a carriage return falls inside a line, is refused before it runs
  // (status 44).
  const Outcome new_file = run_job(dir, "LOAD", "w.dat", "dump.txt");
  if (new_file.exit_status == 44) {
    EXPECT_NE(new_file.err.find("kestril: LOAD not run: w.dat line "), std::string::npos)
        << new_file.err;
    EXPECT_FALSE(dir.exists("dump.txt"));
  } else if (new_file.exit_status == 0) {
    EXPECT_NE(new_file.out.find("records loaded to dump.txt"), std::string::npos) << new_file.out;
    EXPECT_TRUE(dir.exists("dump.txt"));
  } else {
    EXPECT_EQ(new_file.exit_status, 1);
    EXPECT_NE(new_file.err.find("status = 22"), std::string::npos) << new_file.err;
    EXPECT_NE(new_file.err.find("dump.txt removed, as it did not exist before the run"),
              std::string::npos)
        << new_file.err;
    EXPECT_FALSE(dir.exists("dump.txt"));
  }
  EXPECT_EQ(dir.read("w.dat"), indexed);
}

}  // namespace
}  // namespace kestril::testing
