/*
 * Runs the program in memory with --lenient on small SELECT and record copylibs, then checks the
 * key lines of the generated source or the message that stops the run. A LenientRun has its
 * results once it is built, so a test asserts exit_status first and reads the source after. Two
 * tables feed the parameterized tests, one of accepted clauses and one of refused statements; most
 * of their statements come from select_of, whose fixed lines decide the line numbers in the
 * messages. The last tests drive run_kestril on a FakePlatform directly, because they need COBCPY
 * set.
 */
#include "analysis/lenient_select.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.hpp"
#include "support/console.hpp"
#include "support/fake_platform.hpp"
#include "support/job.hpp"
#include "support/source.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// A record, a group and elementary items, so that the cases can name a key or a qualifier at each
// level. CUST-NUMBER and OTHER-GROUP are left out, since the refusals need names the layout does
// not have.
const std::string layout =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  CUST-GROUP.\n"
    "               10  CUST-NAME       PIC X(20).\n"
    "               10  CUST-CITY       PIC X(10).\n";

// A lenient run that writes OUT.COB from the SELECT copylib `select`.
struct LenientRun : testing::InMemoryRun {
  // The two texts are stored as CUSTSEL and CUSTREC, while the job's own names for the SELECT and
  // record copylibs keep their defaults.
  explicit LenientRun(const std::string& select, const std::string& record = layout)
      : InMemoryRun(testing::Job{.options = {"--lenient"},
                                 .fd = "NOFD",
                                 .output_name = "OUT.COB",
                                 .files = {{"CUSTSEL", select}, {"CUSTREC", record}}}) {}
  std::vector<std::string> key_lines() { return testing::key_lines(source()); }
};

std::string select_of(const std::string& clauses) {
  return "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
         "               ORGANIZATION INDEXED ACCESS DYNAMIC\n" +
         clauses + "               FILE STATUS IS CUST-STATUS.\n";
}

// Key text starts in column 19, which leaves 54 columns up to column 72. Defined above the tables
// because they use it while they are initialized, in the order of definition.
const std::string indent(18, ' ');

// `name` becomes part of the test's name, so it has to be unique in its table and made of letters
// and digits.
struct KeyCase {
  const char* name;
  std::string clauses;
  std::vector<std::string> key_lines;
};

// In these results a key field is qualified by ISAM-FILE, the whole record becomes ISAM-RECORD
// with no qualifier, and the last key line carries the period. Lines break at 54 columns:
// ALTERNATE RECORD KEY IS CUST-NAME IN CUST-GROUP OF is 50 long, and ISAM-FILE would make it 60.
// CUST-KEY, the name of the split key, stays unqualified because it is no item of the layout.
const KeyCase key_cases[] = {
    {"AlignedClauses",
     "               RECORD KEY           IS CUST-ID\n"
     "               ALTERNATE RECORD KEY IS CUST-NAME\n"
     "                   WITH DUPLICATES\n",
     {indent + "RECORD KEY IS CUST-ID OF ISAM-FILE",
      indent + "ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE", indent + "WITH DUPLICATES."}},
    // DUPLICATES on the key's line, and the short forms.
    {"DuplicatesOnKeyLineShortForms",
     "           RECORD CUST-ID; ALTERNATE KEY CUST-NAME WITH NO DUPLICATES,\n"
     "               ALTERNATE CUST-CITY DUPLICATES\n",
     {indent + "RECORD CUST-ID OF ISAM-FILE", indent + "ALTERNATE KEY CUST-NAME OF ISAM-FILE",
      indent + "WITH NO DUPLICATES", indent + "ALTERNATE CUST-CITY OF ISAM-FILE",
      indent + "DUPLICATES."}},
    // The user's record and file are not in the generated program; the
    // group is, under both generated records. Qualifiers naming the record and
    // the file are dropped, one naming a group is kept.
    {"RecordQualifierDroppedGroupKept",
     "               RECORD KEY IS CUST-ID OF CUSTOMER-RECORD\n"
     "               ALTERNATE RECORD KEY IS CUST-NAME IN CUST-GROUP\n"
     "                   IN CUSTOMER-FILE WITH DUPLICATES\n",
     {indent + "RECORD KEY IS CUST-ID OF ISAM-FILE",
      indent + "ALTERNATE RECORD KEY IS CUST-NAME IN CUST-GROUP OF", indent + "ISAM-FILE",
      indent + "WITH DUPLICATES."}},
    {"SplitKeyAndSuppress",
     "               RECORD KEY IS CUST-KEY = CUST-CITY CUST-ID\n"
     "               ALTERNATE RECORD KEY IS CUST-NAME\n"
     "                   SUPPRESS WHEN ALL \"* *\"\n",
     {indent + "RECORD KEY IS CUST-KEY = CUST-CITY OF ISAM-FILE", indent + "CUST-ID OF ISAM-FILE",
      indent + "ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE",
      indent + "SUPPRESS WHEN ALL \"* *\"."}},
    // A key naming the layout's 01 group is the whole generated record.
    {"WholeRecordKey",
     "               RECORD KEY IS CUSTOMER-RECORD OF CUSTOMER-FILE,ALTERNATE\n"
     "               RECORD KEY IS CUST-NAME,WITH DUPLICATES\n",
     {indent + "RECORD KEY IS ISAM-RECORD",
      indent + "ALTERNATE RECORD KEY IS CUST-NAME OF ISAM-FILE", indent + "WITH DUPLICATES."}},
    // LOCK ... ON RECORD and RECORD DELIMITER are no key clauses.
    {"RecordInOtherClauses",
     "               LOCK MODE IS MANUAL WITH LOCK ON RECORD\n"
     "               RECORD DELIMITER IS STANDARD-1 RECORD KEY IS CUST-ID\n",
     {indent + "RECORD KEY IS CUST-ID OF ISAM-FILE."}},
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

// The lenient reading gives well-formed key lines.
TEST_P(Keys, WellFormedLines) {
  LenientRun run(select_of(GetParam().clauses));
  // Stops here on a failed run, whose output says more than a comparison of its key lines would.
  ASSERT_EQ(run.exit_status, 0) << run.platform.output;
  EXPECT_EQ(run.key_lines(), GetParam().key_lines);
}

INSTANTIATE_TEST_SUITE_P(Lenient, Keys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key that is an elementary 01 is an item of the generated record.
TEST(LenientKeys, Elementary01KeyIsAnItemOfTheRecord) {
  // Unlike CUSTOMER-RECORD in WholeRecordKey, this 01 has a PICTURE of its own, so the key must
  // keep its name and not turn into ISAM-RECORD.
  LenientRun run(select_of("               RECORD KEY IS PART-KEY\n"),
                 "       01  PART-KEY PIC X(8).\n");
  ASSERT_EQ(run.exit_status, 0) << run.platform.output;
  EXPECT_EQ(run.key_lines(),
            std::vector<std::string>{indent + "RECORD KEY IS PART-KEY OF ISAM-FILE."});
  // The 01 becomes an 05 under the generated record and moves seven columns, from column 8 to
  // column 15.
  EXPECT_EQ(testing::layout_copy(run.source(), testing::GeneratedFile::isam_file),
            std::vector<std::string>{"              05  PART-KEY PIC X(8)."});
}

// As many key lines as the clauses need: here sixteen.
TEST(LenientKeys, AsManyLinesAsTheClausesNeed) {
  // Clauses and expected lines are built side by side: one line for the record key and three for
  // each of the four alternates, 1 + 4 * 3 = 13.
  std::string clauses = "               RECORD KEY IS CUST-ID\n";
  std::vector<std::string> wanted{indent + "RECORD KEY IS CUST-ID OF ISAM-FILE"};
  for (const std::string key : {"CUST-NAME", "CUST-CITY", "CUST-REP", "CUST-AREA"}) {
    clauses += "               ALTERNATE KEY IS " + key + " WITH DUPLICATES\n" +
               "                   SUPPRESS WHEN SPACES\n";
    wanted.push_back(indent + "ALTERNATE KEY IS " + key + " OF ISAM-FILE");
    wanted.push_back(indent + "WITH DUPLICATES");
    wanted.push_back(indent + "SUPPRESS WHEN SPACES");
  }
  // The period belongs to the last key line alone, so it is added after the loop.
  wanted.back() += ".";
  // A layout of its own, since CUST-REP and CUST-AREA are not in the shared one and a key outside
  // the layout is refused.
  LenientRun run(select_of(clauses),
                 "       01  CUSTOMER-RECORD.\n"
                 "           05  CUST-ID             PIC X(6).\n"
                 "           05  CUST-NAME           PIC X(20).\n"
                 "           05  CUST-CITY           PIC X(10).\n"
                 "           05  CUST-REP            PIC X(4).\n"
                 "           05  CUST-AREA           PIC X(4).\n");
  ASSERT_EQ(run.exit_status, 0) << run.platform.output;
  EXPECT_EQ(run.key_lines(), wanted);
}

// `select` is the whole copylib, not just clauses, because some cases need a statement that
// select_of cannot give, such as one with no period.
struct RefusalCase {
  const char* name;
  std::string select;
  std::string message;
};

// The line in a message is the one at fault: the period's line when the record key is missing, the
// last word's when the period is. NotIndexed names no line. The names missing from the layout are
// well-formed SELECT clauses, so their refusal comes from the check against the layout. The long
// literal is 53 letters and two quotes, 55 columns where 54 fit, yet it ends in column 70 of its
// own line.
const RefusalCase refusal_cases[] = {
    {"NoRecordKey", select_of("               ALTERNATE RECORD KEY IS CUST-NAME\n"),
     "Error: copylib CUSTSEL line 4: the SELECT statement has no RECORD KEY clause"},
    {"NotIndexed",
     "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
     "               ORGANIZATION IS SEQUENTIAL.\n",
     "Error: SELECT statement is not for indexed file!"},
    {"KeyNotInTheLayout", select_of("               RECORD KEY IS CUST-NUMBER\n"),
     "Error: copylib CUSTSEL line 3: CUST-NUMBER is not a field of the record layout"},
    {"QualifierNotInTheLayout", select_of("               RECORD KEY IS CUST-ID OF OTHER-GROUP\n"),
     "Error: copylib CUSTSEL line 3: OTHER-GROUP is neither the record nor a group of the record "
     "layout"},
    {"WholeRecordQualifiedByAGroup",
     select_of("               RECORD KEY IS CUSTOMER-RECORD OF CUST-GROUP\n"),
     "Error: copylib CUSTSEL line 3: the record CUSTOMER-RECORD is qualified by CUST-GROUP, which "
     "is not its file"},
    {"NoPeriod",
     "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
     "               ORGANIZATION INDEXED RECORD KEY IS CUST-ID\n",
     "Error: copylib CUSTSEL line 2: the SELECT statement has no period at its end"},
    // Longer than a line, it could only be cut: the compiler takes no literal
    // joined by "&" there.
    {"LiteralLongerThanALine",
     select_of("               RECORD KEY IS CUST-ID ALTERNATE KEY IS CUST-NAME\n"
               "                   SUPPRESS WHEN ALL\n"
               "               \"" +
               std::string(53, 'Z') + "\"\n"),
     "Error: copylib CUSTSEL line 5: a word or literal longer than the 54 columns of a line of "
     "the generated SELECT: \"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ..."},
    {"SecondStatement",
     select_of("               RECORD KEY IS CUST-ID\n") +
         "           SELECT OTHER-FILE ASSIGN TO X.\n",
     "Error: copylib CUSTSEL line 5: text after the period that ends the SELECT statement"},
};

class SelectRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each stops with the message and writes nothing.
TEST_P(SelectRefusal, WritesNothing) {
  LenientRun run(GetParam().select);
  EXPECT_EQ(run.exit_status, 8);
  // The whole output is compared, so a second message would fail the test as well.
  EXPECT_EQ(run.platform.output, testing::banner() + testing::framed({GetParam().message}));
  EXPECT_TRUE(run.platform.written.empty());
}

INSTANTIATE_TEST_SUITE_P(Lenient, SelectRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestril

namespace kestril {
namespace {

// With --lenient, COBCPY is a list of directories searched in order, each
// taken whole, spaces too.
TEST(LenientSearch, CobcpyIsAListOfDirectories) {
  FakePlatform platform;
  // The list has an empty entry between its colons and a directory with a space in its name.
  // CUSTREC stands in neither named directory, and the run still has to find it.
  platform.environment["COBCPY"] = "/first::/my dir";
  platform.files["/my dir/CUSTSEL"] = select_of("               RECORD KEY IS CUST-ID\n");
  platform.files["CUSTREC"] = layout;
  const int status = run_kestril(
      platform, {"--lenient", "LOAD", "c.txt", "c.dat", "CUSTSEL", "NOFD", "CUSTREC", "OUT.COB"});
  ASSERT_EQ(status, 0) << platform.output;
  // Holds the paths in the order they were tried, failed ones too, so positions in it show the
  // order of the search.
  const auto& opened = platform.opened_for_input;
  const auto first = std::find(opened.begin(), opened.end(), "/first/CUSTSEL.cpy");
  const auto second = std::find(opened.begin(), opened.end(), "/my dir/CUSTSEL");
  EXPECT_NE(first, opened.end());
  EXPECT_LT(first, second);
  // The default reading takes the whole value as one directory.
  FakePlatform standard;
  standard.environment["COBCPY"] = "/first::/second";
  // The copylib lies where a search of the list would find it, so the status 8 below shows that
  // the value was not split at its colons.
  standard.files["/second/CUSTSEL"] = platform.files["/my dir/CUSTSEL"];
  standard.files["CUSTREC"] = layout;
  EXPECT_EQ(run_kestril(standard, {"LOAD", "c.txt", "c.dat", "CUSTSEL", "NOFD", "CUSTREC", "O"}),
            8);
  EXPECT_NE(standard.output.find("Error: copylib file not found! CUSTSEL"), std::string::npos)
      << standard.output;
  // The path tried has the whole value in front of the name, colons included.
  EXPECT_NE(std::find(standard.opened_for_input.begin(), standard.opened_for_input.end(),
                      "/first::/second/CUSTSEL"),
            standard.opened_for_input.end());
}

// A directory that makes a path too long for the copylib's path is refused,
// not cut to another path.
TEST(LenientSearch, CobcpyDirectoryTooLongIsRefused) {
  FakePlatform platform;
  // 70 characters; with /CUSTSEL, 8 more, the path has 78, over the limit of 75.
  const std::string directory = "/" + std::string(69, 'd');
  platform.environment["COBCPY"] = directory;
  platform.files["CUSTREC"] = layout;
  EXPECT_EQ(run_kestril(platform, {"--lenient", "LOAD", "c.txt", "c.dat", "CUSTSEL", "NOFD",
                                   "CUSTREC", "OUT.COB"}),
            8);
  // The message gives the path in full, and it comes instead of the one for a copylib that is not
  // found, although no CUSTSEL exists here.
  EXPECT_EQ(platform.output,
            testing::banner() + testing::framed({"Error: copylib path longer than 75 characters! " +
                                                 directory + "/CUSTSEL"}));
}

}  // namespace
}  // namespace kestril
