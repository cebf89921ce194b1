/*
 * Checks the copylib search by the paths it tries: their order, the one kept, and the message when
 * none opens. Search fills in the fields the search reads, so no command line is parsed, and turns
 * a RunStop into values to compare. The platform's `files` and `open_errors` decide which opens
 * succeed, and `opened_for_input` records the attempts. On LINUX a place costs seven opens,
 * elsewhere four, so index 7 is the first trial under COBCPY there. The last tests follow the
 * record layout copylib, whose path is kept and whose file is closed.
 */
#include "copylib/search.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "copylib/reader.hpp"
#include "run/stop.hpp"
#include "run/system_platform.hpp"
#include "support/console.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;
using testing::padded;
using testing::TempDir;
using Paths = std::vector<std::string>;

// The whole output of a failed search. The name is padded to 80 characters, because the message
// shows the field and not the word given.
std::string not_found(const std::string& name, const std::string& status) {
  return " \nError: copylib file not found! " + padded(name) + "\nFILE-STATUS-CODE=" + status +
         "\n \n";
}

// A run on `platform` set up as INITIALIZE-COPYLIBS leaves it.
struct Search {
  kestril::Run run;
  int exit_status = 0;  // 0: the search returned
  bool stopped = false;

  // The values go straight into the fields and the environment is not read, so an empty `cobcpy`
  // or `cob_copy_dir` stands for a variable that is not set.
  Search(Platform& platform, const std::string& os, const std::string& cobcpy,
         const std::string& cob_copy_dir)
      : run(platform) {
    run.args.os_name = Text<20>(os);
    run.args.cobcpy_value = Field80(cobcpy);
    run.args.cob_copy_dir_value = Field80(cob_copy_dir);
  }

  // A search that finds nothing ends in a RunStop, caught here so that the test can go on to look
  // at the paths and the output. When the search returns, both result fields keep their initial
  // values.
  void locate(const std::string& name) {
    run.copylib.copylib_name = Field80(name);
    try {
      locate_copylib(copylib_access(run));
    } catch (const RunStop& stop) {
      stopped = true;
      exit_status = stop.exit_status;
    }
  }
};

TEST(LocateCopylib, WindowsWorkedExample) {
  FakePlatform platform;
  Search search(platform, "Windows_NT", "C:\\COPY", "");
  search.locate("CUSTSEL");
  // Three places of four names give twelve opens. COB_COPY_DIR is blank here, yet its place is
  // still tried: an empty directory followed by the separator gives "\CUSTSEL".
  EXPECT_EQ(platform.opened_for_input,
            (Paths{"CUSTSEL", "CUSTSEL.COB", "CUSTSEL.CBL", "CUSTSEL.CPY", "C:\\COPY\\CUSTSEL",
                   "C:\\COPY\\CUSTSEL.COB", "C:\\COPY\\CUSTSEL.CBL", "C:\\COPY\\CUSTSEL.CPY",
                   "\\CUSTSEL", "\\CUSTSEL.COB", "\\CUSTSEL.CBL", "\\CUSTSEL.CPY"}));
  EXPECT_TRUE(search.stopped);
  EXPECT_EQ(search.exit_status, 8);
  EXPECT_EQ(platform.output, not_found("CUSTSEL", "35"));
}

TEST(LocateCopylib, LinuxWorkedExample) {
  FakePlatform platform;
  platform.files["/srv/copy/custsel.cpy"] = "";
  // This file would match in the third place, but the search stops at the fourteenth open, the
  // last name of the second place, and does not reach it.
  platform.files["/usr/local/copy/custsel"] = "";
  Search search(platform, "LINUX", "/srv/copy", "/usr/local/copy");
  search.locate("custsel");
  EXPECT_EQ(platform.opened_for_input,
            (Paths{"custsel", "custsel.COB", "custsel.CBL", "custsel.CPY", "custsel.cob",
                   "custsel.cbl", "custsel.cpy", "/srv/copy/custsel", "/srv/copy/custsel.COB",
                   "/srv/copy/custsel.CBL", "/srv/copy/custsel.CPY", "/srv/copy/custsel.cob",
                   "/srv/copy/custsel.cbl", "/srv/copy/custsel.cpy"}));
  EXPECT_FALSE(search.stopped);
  EXPECT_EQ(search.run.copylib.copylib_path.view(), padded("/srv/copy/custsel.cpy"));
  EXPECT_NE(search.run.copylib.copylib_file, nullptr);
  EXPECT_EQ(search.run.copylib.file_status_code.view(), "00");
  EXPECT_TRUE(platform.output.empty());
}

struct FoundCase {
  const char* name;
  std::string os;
  std::string cobcpy;
  std::string cob_copy_dir;
  std::string copylib_name;
  std::map<std::string, std::string> files;
  std::map<std::string, int> open_errors;
  std::string found;  // the path that opened
  std::size_t opens;  // how many opens it took
};

TEST(LocateCopylib, FirstPathThatOpensWins) {
  // The counts follow from the names tried in a place. D:\LIB\CUSTSEL.CBL is the third name of the
  // third place on Windows_NT: 4 + 4 + 3 = 11. /srv/copy/sub/CUSTSEL.COB is the second name of the
  // second place on LINUX: 7 + 2 = 9. The first place takes a name whole, while a later one cuts
  // directory and name at their first space, so MY LIB is found as /srv/MY at open 8.
  const FoundCase cases[] = {
      {"current directory before COBCPY",
       "LINUX",
       "/srv/copy",
       "",
       "CUSTSEL",
       {{"CUSTSEL.CPY", ""}, {"/srv/copy/CUSTSEL", ""}},
       {},
       "CUSTSEL.CPY",
       4},
      {"name without extension before any extension",
       "LINUX",
       "",
       "",
       "CUSTSEL",
       {{"CUSTSEL", ""}, {"CUSTSEL.CPY", ""}},
       {},
       "CUSTSEL",
       1},
      {"a directory is skipped: the file beside it is found",
       "LINUX",
       "",
       "",
       "CUSTREC",
       {{"CUSTREC.cpy", ""}},
       {{"CUSTREC", EISDIR}},
       "CUSTREC.cpy",
       7},
      {"a refused open does not end the search",
       "LINUX",
       "/srv/copy",
       "",
       "CUSTSEL",
       {{"/srv/copy/CUSTSEL", ""}},
       {{"CUSTSEL", EACCES}},
       "/srv/copy/CUSTSEL",
       8},
      {"COB_COPY_DIR is the third place",
       "Windows_NT",
       "",
       "D:\\LIB",
       "CUSTSEL",
       {{"D:\\LIB\\CUSTSEL.CBL", ""}},
       {},
       "D:\\LIB\\CUSTSEL.CBL",
       11},
      {"name with an extension: tried as given",
       "LINUX",
       "",
       "",
       "CUSTSEL.CPY",
       {{"CUSTSEL.CPY", ""}},
       {},
       "CUSTSEL.CPY",
       1},
      {"name with an extension: then with another behind it",
       "LINUX",
       "",
       "",
       "CUSTSEL.CPY",
       {{"CUSTSEL.CPY.cbl", ""}},
       {},
       "CUSTSEL.CPY.cbl",
       6},
      {"backslash in the name becomes a slash on LINUX",
       "LINUX",
       "/srv/copy",
       "",
       "sub\\CUSTSEL",
       {{"/srv/copy/sub/CUSTSEL.COB", ""}},
       {},
       "/srv/copy/sub/CUSTSEL.COB",
       9},
      {"directory with a trailing separator",
       "LINUX",
       "/srv/copy/",
       "",
       "CUSTSEL",
       {{"/srv/copy//CUSTSEL", ""}},
       {},
       "/srv/copy//CUSTSEL",
       8},
      {"directory cut at its first space",
       "LINUX",
       "/srv/my copy",
       "",
       "CUSTSEL",
       {{"/srv/my/CUSTSEL", ""}},
       {},
       "/srv/my/CUSTSEL",
       8},
      {"name with a space: whole in the first place, up to it later",
       "LINUX",
       "/srv",
       "",
       "MY LIB",
       {{"/srv/MY", ""}},
       {},
       "/srv/MY",
       8},
  };
  for (const FoundCase& c : cases) {
    FakePlatform platform;
    platform.files = c.files;
    platform.open_errors = c.open_errors;
    Search search(platform, c.os, c.cobcpy, c.cob_copy_dir);
    search.locate(c.copylib_name);
    EXPECT_FALSE(search.stopped) << c.name;
    EXPECT_EQ(search.run.copylib.copylib_path.view(), padded(c.found)) << c.name;
    // The count catches a search that reaches the right path after a wrong or repeated trial,
    // which the path alone would not show.
    EXPECT_EQ(platform.opened_for_input.size(), c.opens) << c.name;
    EXPECT_NE(search.run.copylib.copylib_file, nullptr) << c.name;
  }
}

TEST(LocateCopylib, NameWithAnExtensionGetsTheExtensionsBehindIt) {
  FakePlatform platform;
  Search search(platform, "LINUX", "", "");
  search.locate("CUSTSEL.CPY");
  const Paths first_place(platform.opened_for_input.begin(), platform.opened_for_input.begin() + 7);
  EXPECT_EQ(first_place,
            (Paths{"CUSTSEL.CPY", "CUSTSEL.CPY.COB", "CUSTSEL.CPY.CBL", "CUSTSEL.CPY.CPY",
                   "CUSTSEL.CPY.cob", "CUSTSEL.CPY.cbl", "CUSTSEL.CPY.cpy"}));
}

TEST(LocateCopylib, PathsOf76To80CharactersGetNoExtension) {
  // 75 is the longest name that still gets an extension, 79 characters in all; the longer ones are
  // tried unchanged. Their trials are not skipped: the same path is opened seven times in the
  // first place.
  for (std::size_t length : {75u, 76u, 80u}) {
    const std::string name(length, 'N');
    FakePlatform platform;
    Search search(platform, "LINUX", "", "");
    search.locate(name);
    const Paths first_place(platform.opened_for_input.begin(),
                            platform.opened_for_input.begin() + 7);
    if (length == 75) {
      EXPECT_EQ(first_place, (Paths{name, name + ".COB", name + ".CBL", name + ".CPY",
                                    name + ".cob", name + ".cbl", name + ".cpy"}));
    } else {
      EXPECT_EQ(first_place, Paths(7, name)) << length;
    }
    EXPECT_EQ(search.exit_status, 8) << length;
  }
}

TEST(LocateCopylib, PlaceLongerThanEightyCharactersIsCut) {
  FakePlatform platform;
  // 75 characters, the separator and CUSTSEL make 83; the field holds 80, so the last three
  // letters are lost and CUST is left.
  const std::string directory(75, 'd');
  Search search(platform, "LINUX", directory, "");
  search.locate("CUSTSEL");
  ASSERT_GE(platform.opened_for_input.size(), 8u);
  EXPECT_EQ(platform.opened_for_input[7], directory + "/CUST");
}

// A copylib not found shows its name at its full width and the last status.
TEST(LocateCopylib, NotFoundShowsFullNameAndLastStatus) {
  const std::string name80(80, 'C');
  FakePlatform platform;
  // The separator in front pushes the last C out, which leaves 79 of them. This path is refused
  // with EACCES, shown as 37, while the first place fails with 35; the message must show the later
  // status.
  platform.open_errors["\\" + name80.substr(0, 79)] = EACCES;  // the last place, cut at 80
  Search search(platform, "Windows_NT", "", "");
  search.locate(name80);
  EXPECT_EQ(search.exit_status, 8);
  EXPECT_EQ(platform.output, not_found(name80, "37"));
  // The message line is 111 characters, the name's trailing spaces included.
  FakePlatform short_name;
  Search short_search(short_name, "LINUX", "", "");
  short_search.locate("CUSTSEL");
  const std::string& output = short_name.output;
  // The output begins with a space and a line break, so the message starts at index 2: 31
  // characters of text and 80 of name make 111.
  const auto first_end = output.find('\n', 2);
  EXPECT_EQ(first_end - 2, 111u);
  EXPECT_EQ(output, not_found("CUSTSEL", "35"));
}

TEST(LocateCopylib, ClearsTheNumberedFlag) {
  FakePlatform platform;
  platform.files["CUSTSEL"] = "";
  Search search(platform, "LINUX", "", "");
  search.run.copylib.numbered_flag = flag_set;
  search.locate("CUSTSEL");
  EXPECT_EQ(search.run.copylib.numbered_flag, flag_clear);
}

TEST(LocateCopylib, BlankNameDoesNotFindTheRootDirectory) {
  FakePlatform platform;
  // Real files are needed because "/" exists on the machine, and the search must not take that
  // directory for a copylib.
  platform.real_files = true;  // the root directory and a temporary directory, as they are
  Search search(platform, "LINUX", "", "");
  search.locate("");
  ASSERT_GE(platform.opened_for_input.size(), 8u);
  EXPECT_EQ(platform.opened_for_input[7], "/");  // the second place: the name in "/"
  EXPECT_TRUE(search.stopped);
  EXPECT_EQ(search.exit_status, 8);
  EXPECT_EQ(platform.output, not_found("", "35"));
}

TEST(LocateCopylib, DirectoryBesideTheFileOnRealFiles) {
  const TempDir dir;
  std::filesystem::create_directory(dir / "CUSTREC");
  dir.write("CUSTREC.cpy", "       01  CUST-REC.\n");
  const std::string name = (dir / "CUSTREC").string();
  // Keeps the name well inside the 75 characters that still get an extension; a longer temporary
  // path would fail the test for a reason of its own.
  ASSERT_LE(name.size(), 70u);
  FakePlatform platform;
  platform.real_files = true;  // the root directory and a temporary directory, as they are
  // `Run` is written with its namespace because inside a test the plain name finds the member
  // function Run of the gtest base class. No Search is used, so a RunStop would leave the test as
  // an exception and fail it.
  kestril::Run run(platform);
  run.args.os_name = Text<20>("LINUX");
  run.copylib.copylib_name = Field80(name);
  locate_copylib(copylib_access(run));
  EXPECT_EQ(run.copylib.copylib_path.view(), padded(name + ".cpy"));
  EXPECT_EQ(platform.opened_for_input.size(), 7u);
  ASSERT_NE(run.copylib.copylib_file, nullptr);
  // Reading a line proves that the open file is CUSTREC.cpy, not the directory, and that it stands
  // at its first line.
  read_copylib(run.copylib);
  EXPECT_EQ(without_trailing_spaces(run.copylib.copylib_record.view()), "       01  CUST-REC.");
  close_copylib(run.copylib);
}

// Keeps the path found in its own field, the argument as given, and the
// file closed.
TEST(LocateRecordCopylib, KeepsPathFoundAndArgumentAndClosesFile) {
  FakePlatform platform;
  platform.files["/srv/copy/custrec.cpy"] = "       01  CUST-REC.\n";
  kestril::Run run(platform);
  run.args.os_name = Text<20>("LINUX");
  run.args.cobcpy_value = Field80("/srv/copy");
  run.args.arg_record_copylib = Field80("custrec");
  locate_record_copylib(copylib_access(run));
  EXPECT_EQ(run.copylib.record_layout_path.view(), padded("/srv/copy/custrec.cpy"));
  EXPECT_EQ(run.args.arg_record_copylib.view(), padded("custrec"));
  EXPECT_EQ(run.copylib.copylib_file, nullptr);
  // Seven opens in the current directory and seven under /srv/copy, where .cpy is the last name
  // tried.
  EXPECT_EQ(platform.opened_for_input.size(), 14u);
}

TEST(LocateRecordCopylib, NotFoundEndsTheRun) {
  FakePlatform platform;
  kestril::Run run(platform);
  run.args.os_name = Text<20>("LINUX");
  run.args.arg_record_copylib = Field80("custrec");
  try {
    locate_record_copylib(copylib_access(run));
    FAIL() << "the search returned";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exit_status, 8);
  }
  EXPECT_EQ(platform.output, not_found("custrec", "35"));
}

}  // namespace
}  // namespace kestril
