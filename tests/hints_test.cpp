// The hints the built kestril shows on standard error when a run goes wrong:
// each one line, GNU style, after or before the lines it explains, and none of
// them changing standard output or the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary.hpp"
#include "support/console.hpp"
#include "support/customer.hpp"
#include "support/source.hpp"

namespace kestril::testing {
namespace {

// Compared with the whole of standard error, line end included, so an extra hint beside it would
// fail the test.
const std::string try_help = "Try 'kestril --help' for more information.\n";

// Only the layout varies between tests; the SELECT and FD stay the same. The files get the
// lower-case .cpy extension, which the rename of CUSTSEL.cpy and the note naming CUSTREC.cpy below
// both rely on.
void write_copylibs(const TempDir& dir, const std::string& layout) {
  write_files(dir, customer_copylibs(customer_select_one_key, customer_fd_bare, layout));
}

// Has no USAGE clause, so a run with it gives no binary-field note and can serve as the quiet
// baseline.
const std::string text_layout =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  CUST-BALANCE        PIC S9(7)V99.\n";

// Builds the error expected on standard output. The name is padded, so an empty one, from an
// argument left out, still leaves its blanks after the text. Both callers keep the default status
// 35, the COBOL status for a file that is not there.
std::string not_found(const std::string& name, const std::string& status = "35") {
  return framed({"Error: copylib file not found! " + padded(name), "FILE-STATUS-CODE=" + status});
}

TEST(Hints, NoRunModeEndsWithTheTryHelpLine) {
  // LOADS comes with five good arguments, so the mode alone is at fault, and a word that merely
  // starts with LOAD must not pass for it.
  const std::vector<std::vector<std::string>> runs = {
      {}, {"LOADS", "a.txt", "a.dat", "CUSTSEL", "CUSTFD", "CUSTREC"}, {"help"}};
  for (const auto& arguments : runs) {
    // front() on an empty vector is undefined, hence the separate label for the run without
    // arguments.
    SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front());
    const TempDir dir;
    const Outcome outcome = run_kestril_binary(dir.path(), arguments);
    EXPECT_EQ(outcome.out, banner() + run_mode_error());
    EXPECT_EQ(outcome.exit_status, 8);
    EXPECT_EQ(outcome.err, try_help);
  }
}

TEST(Hints, ARunThatGoesWellShowsNone) {
  // The mixed spellings also pin that the mode is accepted in any of these cases.
  for (const char* mode : {"LOAD", "dump", "Append"}) {
    SCOPED_TRACE(mode);
    const TempDir dir;
    write_copylibs(dir, text_layout);
    const Outcome outcome = run_kestril_binary(
        dir.path(), {mode, "a.txt", "a.dat", "CUSTSEL", "CUSTFD", "CUSTREC", "x.cob"});
    EXPECT_EQ(outcome.exit_status, 0) << outcome.out;
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(Hints, MissingArgumentsAreNamedBeforeTheNotFoundError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string not_found_name;
    std::string hint;
  };
  // Arguments count from the mode as 1: after LOAD, a.txt, a.dat, CUSTSEL and CUSTFD the next is
  // 6. With "dump" and "a.dat" the gap starts at 3, which is the text file because DUMP takes its
  // two paths the other way round.
  const Case cases[] = {
      {{"LOAD", "a.txt", "a.dat", "CUSTSEL", "CUSTFD"},
       "",
       "kestril: argument 6, the record layout copylib, is missing"},
      {{"LOAD", "a.txt", "a.dat"},
       "",
       "kestril: arguments 4 to 6 are missing: 4, the SELECT copylib; 5, the FD copylib (or "
       "NOFD); 6, the record layout copylib"},
      // DUMP reads the indexed file.
      {{"dump", "a.dat"},
       "",
       "kestril: arguments 3 to 6 are missing: 3, the text file written; 4, the SELECT copylib; "
       "5, the FD copylib (or NOFD); 6, the record layout copylib"},
      // A copylib that was given is not found, and the layout is missing too.
      {{"APPEND", "a.txt", "a.dat", "NOSUCH", "CUSTFD"},
       "NOSUCH",
       "kestril: argument 6, the record layout copylib, is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    const TempDir dir;
    write_copylibs(dir, text_layout);
    const Outcome outcome = run_kestril_binary(dir.path(), c.arguments);
    EXPECT_EQ(outcome.out, banner() + not_found(c.not_found_name));
    EXPECT_EQ(outcome.exit_status, 8);
    const std::vector<std::string> hints = split_lines(outcome.err);
    // Stops this test here when standard error is empty, since front() below needs an element.
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front(), c.hint);
    // The places tried follow it.
    EXPECT_EQ(hints.size(), 4u) << outcome.err;
  }
}

TEST(Hints, CopylibNotFoundListsThePathsTriedPlaceByPlace) {
  const TempDir dir;
  write_copylibs(dir, text_layout);
  // CUSTSEL can be found and NOFD stands in for the FD copylib, which leaves NOREC as the one name
  // that fails.
  const std::string arguments[] = {"LOAD", "a.txt", "a.dat", "CUSTSEL", "NOFD", "NOREC"};
  const std::vector<std::string> argument_list(std::begin(arguments), std::end(arguments));

  const Outcome on_linux =
      run_kestril_binary(dir.path(), argument_list, "", {{"COBCPY", "/srv/copy"}});
  EXPECT_EQ(on_linux.out, banner() + not_found("NOREC"));
  EXPECT_EQ(on_linux.exit_status, 8);
  // Each place gives seven names: the bare one, three upper-case extensions, then three lower-case
  // ones. The blank COB_COPY_DIR is still joined with a slash, so its paths start at the root.
  EXPECT_EQ(split_lines(on_linux.err),
            (std::vector<std::string>{
                "kestril: copylib 'NOREC' tried as given: NOREC, NOREC.COB, NOREC.CBL, NOREC.CPY, "
                "NOREC.cob, NOREC.cbl, NOREC.cpy",
                "kestril: copylib 'NOREC' tried under COBCPY=/srv/copy: /srv/copy/NOREC, "
                "/srv/copy/NOREC.COB, /srv/copy/NOREC.CBL, /srv/copy/NOREC.CPY, "
                "/srv/copy/NOREC.cob, /srv/copy/NOREC.cbl, /srv/copy/NOREC.cpy",
                "kestril: copylib 'NOREC' tried under COB_COPY_DIR (blank or not set): /NOREC, "
                "/NOREC.COB, /NOREC.CBL, /NOREC.CPY, /NOREC.cob, /NOREC.cbl, /NOREC.cpy"}));

  // Elsewhere: backslashes stay and only the upper-case extensions are tried.
  // A directory in the way shows its own status.
  std::filesystem::create_directory(dir / "NOREC.CBL");
  // With only upper-case extensions tried, CUSTSEL.cpy would be missed on a case-sensitive file
  // system and the run would fail on the SELECT copylib before reaching NOREC.
  std::filesystem::rename(dir / "CUSTSEL.cpy", dir / "CUSTSEL.CPY");
  const Outcome elsewhere = run_kestril_binary(
      dir.path(), argument_list, "",
      {{"OS", "Windows_NT"}, {"COBCPY", "C:\\COPY"}, {"COB_COPY_DIR", "D:\\LIB"}});
  // The error still carries status 35, although the directory NOREC.CBL gave 30 on the way; that
  // status shows only in the hint.
  EXPECT_EQ(elsewhere.out, banner() + not_found("NOREC"));
  EXPECT_EQ(split_lines(elsewhere.err),
            (std::vector<std::string>{
                "kestril: copylib 'NOREC' tried as given: NOREC, NOREC.COB, NOREC.CBL (status "
                "30), NOREC.CPY",
                "kestril: copylib 'NOREC' tried under COBCPY=C:\\COPY: C:\\COPY\\NOREC, "
                "C:\\COPY\\NOREC.COB, C:\\COPY\\NOREC.CBL, C:\\COPY\\NOREC.CPY",
                "kestril: copylib 'NOREC' tried under COB_COPY_DIR=D:\\LIB: D:\\LIB\\NOREC, "
                "D:\\LIB\\NOREC.COB, D:\\LIB\\NOREC.CBL, D:\\LIB\\NOREC.CPY"}));
}

// Both readings give the note, and it points to the byte-exact format.
TEST(Hints, BinaryUsageInTheLayoutIsNotedOnceNamingItsFirstLine) {
  const std::string packed_layout =
      "       01  CUSTOMER-RECORD.\n"
      "      *    THE BALANCE WAS COMP-3 ONCE\n"
      "           05  CUST-ID             PIC X(6).\n"
      "           05  CUST-BALANCE        PIC S9(7)V99 USAGE IS COMP-3.\n"
      "           05  CUST-COUNT          PIC 9(4) BINARY.\n";
  // The option goes ahead of the mode and leaves the numbering of the other arguments alone.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--lenient"}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(),
                     {"LOAD", "a.txt", "a.dat", "CUSTSEL", "CUSTFD", "CUSTREC", "x.cob"});
    // Each layout gets its own directory, so both runs can use the same arguments and their
    // standard output can be compared directly.
    const TempDir text_dir;
    write_copylibs(text_dir, text_layout);
    const Outcome text = run_kestril_binary(text_dir.path(), arguments);
    const TempDir packed_dir;
    write_copylibs(packed_dir, packed_layout);
    const Outcome packed = run_kestril_binary(packed_dir.path(), arguments);

    EXPECT_EQ(packed.exit_status, 0) << packed.out;
    EXPECT_EQ(packed.out, text.out);
    EXPECT_EQ(text.err, "");
    // The whole of standard error is matched, so a second note would fail here. The quoted layout
    // line loses its leading blanks but keeps those between its words.
    EXPECT_EQ(packed.err,
              "kestril: note: CUSTREC.cpy line 4 declares COMP-3 (05  CUST-BALANCE        PIC "
              "S9(7)V99 USAGE IS COMP-3.): a binary or packed field can hold bytes a text file "
              "cannot carry; a line feed or carriage return inside it is lost on LOAD; "
              "--format=fixed copies such records byte for byte\n");
    // The source is the one the layout gives, note or not.
    EXPECT_NE(packed_dir.read("x.cob").find("USAGE IS COMP-3."), std::string::npos);
  }
}

}  // namespace
}  // namespace kestril::testing
