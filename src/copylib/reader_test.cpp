/*
 * Checks how a copylib is opened, read into records and closed, and which status each outcome
 * leaves. Most tests open a file, in memory or on disk, call read_copylib() until the end and
 * compare the list of records, in which shown() gives the marker records a readable name. The
 * numbering flag, the first-01 flag and the unread block live in `run.copylib` and carry over from
 * read to read. For that reason each case starts with a Run of its own.
 */
#include "copylib/reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run/system_platform.hpp"
#include "support/temp_dir.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using namespace std::string_literals;
using testing::FakePlatform;
using testing::TempDir;

// Readable names for the two marker records, written in a form that none of the copylib lines in
// the cases has.
constexpr const char* end_marker = "<END-OF-COPYLIB>";
constexpr const char* dropped_marker = "<DROPPED-LINE>";

// A record as the tests compare it: a marker's name, or the line without its
// trailing spaces (a record is always 120 bytes, so nothing else is lost).
std::string shown(const Run& run) {
  // The kind of record is taken from `copylib_read`, not from the bytes, so a copylib line of 120
  // bytes 0xFF is still shown as a line. The bytes of a real marker are checked on top of that.
  if (is_end_of_copylib(run.copylib)) {
    EXPECT_TRUE(is_all(run.copylib.copylib_record.view(), high_value));
    return end_marker;
  }
  if (is_dropped_line(run.copylib)) {
    EXPECT_TRUE(is_all(run.copylib.copylib_record.view(), low_value));
    return dropped_marker;
  }
  return std::string(without_trailing_spaces(run.copylib.copylib_record.view()));
}

// Reads until END-OF-COPYLIB (and at most 50 lines, so that a reader that
// never ends fails the test instead of hanging it).
std::vector<std::string> read_all(Run& run) {
  std::vector<std::string> records;
  for (int i = 0; i < 50; ++i) {
    read_copylib(run.copylib);
    // The end record is stored before the loop breaks, so a complete reading has the end marker
    // last. A list cut off at 50 lacks it and cannot equal the expected one.
    records.push_back(shown(run));
    if (is_end_of_copylib(run.copylib)) break;
  }
  return records;
}

// A copylib held in memory, open for reading.
struct OpenCopylibText {
  // Blocks of five bytes are shorter than most lines, so by default a line is put together from
  // several reads.
  explicit OpenCopylibText(const std::string& content, std::size_t block_size = 5) {
    platform.files["LIB"] = content;
    platform.input_block_size = block_size;
    run.copylib.copylib_path = Field80("LIB");
    open_copylib(run.copylib, run.platform);
    EXPECT_EQ(run.copylib.file_status_code.view(), "00");
  }
  // Must stay declared before `run`: members are built in this order, and the Run is constructed
  // from the platform.
  FakePlatform platform;
  kestril::Run run{platform};
};

std::vector<std::string> read_copylib_text(const std::string& content, bool first_01 = false) {
  OpenCopylibText copylib(content);
  // Set between the open and the first read; open_copylib() leaves this flag alone.
  copylib.run.copylib.first_01_flag = first_01 ? flag_set : flag_clear;
  return read_all(copylib.run);
}

// Columns 1-6, 7 and 8 on of a numbered line.
std::string numbered(const std::string& sequence, char indicator, const std::string& text) {
  // `sequence` has to be six characters long for the indicator to fall in column 7 and the text to
  // start in column 8.
  return sequence + std::string(1, indicator) + text;
}

// The cases of byte_cases() list the end marker themselves; the tables inside the tests leave it
// out and their loops append it.
struct ReadCase {
  const char* name;
  std::string content;
  std::vector<std::string> records;
};

// The bytes of a line: what the platform's file gives the reader. Run both on
// the file held in memory and on a real file through the system platform.
const std::vector<ReadCase>& byte_cases() {
  // Built once, at the first call, and shared by both tests. In the numbered comment case,
  // dropping the carriage return leaves 000100*NOTE, with digits in columns 1-5 and the asterisk
  // in column 7, hence "*>NOTE". With 119 letters before it, "b" takes column 120 and "c" is cut.
  // The literals with an s suffix keep their NUL byte, where a plain literal would end the string.
  static const std::vector<ReadCase> cases = {
      {"empty copylib", "", {end_marker}},
      {"empty line is 120 spaces", "\nA\n", {"", "A", end_marker}},
      {"last line without line feed", "A\nB", {"A", "B", end_marker}},
      {"CR LF line ends", "AB\r\nCD\r\n", {"AB", "CD", end_marker}},
      {"lone CR inside a line takes no column", "A\rB\rC\n", {"ABC", end_marker}},
      {"CRs after the last line feed are a last line", "AB\n\r\r", {"AB", "", end_marker}},
      {"a last line of CRs without text before it", "\r", {"", end_marker}},
      {"a line of CRs before a line feed is an empty line", "\r\r\nA\n", {"", "A", end_marker}},
      {"CR moves no later column: numbered comment", "0001\r00*NOTE\n", {"*>NOTE", end_marker}},
      {"CR inside the first 120 is not counted",
       std::string(119, 'a') + "\r" + "bc\n",
       {std::string(119, 'a') + "b", end_marker}},
      {"tab, NUL and 0xFF kept", "\tA\0B\xFF\n"s, {"\tA\0B\xFF"s, end_marker}},
      // The markers' bytes in a copylib line are still a line.
      {"a line of 0xFF bytes is a line, not the end",
       std::string(120, '\xff') + "\nA\n",
       {std::string(120, '\xff'), "A", end_marker}},
      {"a line of NUL bytes is a line",
       std::string(120, '\0') + "\n",
       {std::string(120, '\0'), end_marker}},
      {"line of 150 cut at 120, next read is the next line",
       std::string(120, 'x') + std::string(30, 'y') + "\nNEXT\n",
       {std::string(120, 'x'), "NEXT", end_marker}},
      {"text in columns 73-120 of an unnumbered copylib kept",
       std::string(72, '-') + "COLUMN-73\n",
       {std::string(72, '-') + "COLUMN-73", end_marker}},
      {"leading spaces kept", "       01  CUST-REC.\n", {"       01  CUST-REC.", end_marker}},
  };
  return cases;
}

// The file in memory gives its bytes in blocks of one byte, of a few and of
// more than any line, so that lines and their line ends fall across blocks.
TEST(ReadCopylib, LineBytesFromTheFileInMemory) {
  // With blocks of one byte a carriage return and its line feed arrive in separate reads; with the
  // largest, each of these files fits in one.
  for (const std::size_t block_size : {1, 5, 64 * 1024}) {
    for (const ReadCase& c : byte_cases()) {
      OpenCopylibText copylib(c.content, block_size);
      EXPECT_EQ(read_all(copylib.run), c.records) << c.name << ", blocks of " << block_size;
    }
  }
}

TEST(ReadCopylib, LineBytesFromARealFile) {
  const TempDir dir;
  SystemPlatform platform;
  for (const ReadCase& c : byte_cases()) {
    // Each case overwrites the same file, which is closed again at the end of the round.
    dir.write("lib", c.content);
    // A new Run for each case, because open_copylib() does not clear `numbered_flag`: after the
    // numbered comment case, the later files would be reduced as well.
    kestril::Run run(platform);
    run.copylib.copylib_path = Field80((dir / "lib").string());
    open_copylib(run.copylib, run.platform);
    // Must end the test on failure, since reading without an open file would go through a null
    // pointer.
    ASSERT_EQ(run.copylib.file_status_code.view(), "00") << c.name;
    EXPECT_EQ(read_all(run), c.records) << c.name;
    close_copylib(run.copylib);
    // The end of the file had left "10" in the status, so "00" here can only come from the close.
    EXPECT_EQ(run.copylib.file_status_code.view(), "00") << c.name;
  }
}

TEST(ReadCopylib, NumberedLinesAreReducedToTheProgramText) {
  // The texts are measured to the column. In the second case 7 columns, 21 characters of text and
  // 44 spaces make 72, so CUSTREC1 starts in column 73 and is lost. In the last case KEPT also
  // starts in column 73 but stays, because no numbered line has come yet; ABCDEF*NOTE, kept whole
  // when it stands alone, is reduced there because the flag is already set.
  const ReadCase cases[] = {
      {"comment becomes an inline comment",
       numbered("000100", '*', "CUSTOMER RECORD") + "\n",
       {"*>CUSTOMER RECORD"}},
      {"columns 73-80 dropped",
       numbered("000200", ' ', "05  CUST-ID PIC X(6).") + std::string(44, ' ') + "CUSTREC1\n",
       {"05  CUST-ID PIC X(6)."}},
      {"comment text cut at column 72",
       numbered("000300", '*', std::string(65, 'c')) + "SEQ73-80\n",
       {"*>" + std::string(65, 'c')}},
      {"five digits are enough: column 6 is any character",
       numbered("00010X", ' ', "05  A.") + "\n",
       {"05  A."}},
      {"continuation hyphen dropped",
       numbered("000400", '-', "    'MORE'.") + "\n",
       {"    'MORE'."}},
      {"D in column 7 dropped like a space", numbered("000500", 'D', "05  B.") + "\n", {"05  B."}},
      {"four digits and a space: not numbered",
       numbered("0001 ", ' ', " 05  A.") + "\n",
       {"0001   05  A."}},
      {"letters: not numbered", numbered("ABCDEF", '*', "NOTE") + "\n", {"ABCDEF*NOTE"}},
      {"numbering starts mid-file and sticks",
       "       01  CUST-REC." + std::string(52, ' ') + "KEPT\n" +
           numbered("000200", ' ', "05  CUST-ID PIC X(6).") + "\n" +
           "           05  CUST-NAME PIC X(30).\n" + "\n" + "ABCDEF*NOTE\n",
       {"       01  CUST-REC." + std::string(52, ' ') + "KEPT", "05  CUST-ID PIC X(6).",
        "    05  CUST-NAME PIC X(30).", "", "*>NOTE"}},
  };
  for (const ReadCase& c : cases) {
    std::vector<std::string> expected = c.records;
    expected.push_back(end_marker);
    EXPECT_EQ(read_copylib_text(c.content), expected) << c.name;
  }
}

TEST(ReadCopylib, NumberedFlagSetOnlyByANumberedLine) {
  // The first line has no digits in columns 1-5, the second has, and the third has none again,
  // which must not clear the flag.
  OpenCopylibText copylib("       01  A.\n000100 01  B.\n       05  C.\n");
  kestril::Run& run = copylib.run;
  read_copylib(run.copylib);
  EXPECT_EQ(run.copylib.numbered_flag, flag_clear);
  read_copylib(run.copylib);
  EXPECT_EQ(run.copylib.numbered_flag, flag_set);
  read_copylib(run.copylib);
  // The third read takes the last line, this one meets the end.
  read_copylib(run.copylib);
  EXPECT_TRUE(is_end_of_copylib(run.copylib));
  EXPECT_EQ(run.copylib.numbered_flag, flag_set);  // end of copylib leaves it as it was
}

TEST(ReadCopylib, FirstZeroOneLineOfALayoutIsDropped) {
  // The test for the 01 line sees the record after it was filled out and reduced. That is why "01"
  // at the end of a line is caught, as a space follows it in the record, and why the numbered line
  // is caught by columns 1-3: its text has moved to the front.
  const ReadCase cases[] = {
      {"01 line with seven leading spaces",
       "       01  CUST-REC.\n           05  CUST-ID PIC X(6).\n",
       {dropped_marker, "           05  CUST-ID PIC X(6)."}},
      {"01 in columns 1-3", "01 CUST-REC.\n   05  A.\n", {dropped_marker, "   05  A."}},
      {"01 at the end of a line", "       01\n", {dropped_marker}},
      {"numbered 01 line, caught after reduction",
       numbered("000100", ' ', "01  CUST-REC.") + "\n" + numbered("000200", ' ', "    05  A.") +
           "\n",
       {dropped_marker, "    05  A."}},
      {"a comment holding \" 01 \" before the 01 line is the one dropped",
       "      * THE 01 RECORD\n       01  CUST-REC.\n",
       {dropped_marker, "       01  CUST-REC."}},
      {"only the first catch drops a line",
       "       01  CUST-REC.\n       01  CUST-REC-2.\n",
       {dropped_marker, "       01  CUST-REC-2."}},
      {"level written as 1 is not caught",
       "       1  CUST-REC.\n       05  A.\n",
       {"       1  CUST-REC.", "       05  A."}},
      {"01 joined to a name is not caught", "01CUST-REC.\n", {"01CUST-REC."}},
      {"lines before the 01 line come through",
       "      * CUSTOMER RECORD\n\n       01  CUST-REC.\n",
       {"      * CUSTOMER RECORD", "", dropped_marker}},
  };
  for (const ReadCase& c : cases) {
    std::vector<std::string> expected = c.records;
    expected.push_back(end_marker);
    EXPECT_EQ(read_copylib_text(c.content, true), expected) << c.name;
  }
}

TEST(ReadCopylib, FirstZeroOneFlagClearedOnlyByTheDrop) {
  OpenCopylibText copylib("       05  A.\n       01  B.\n");
  kestril::Run& run = copylib.run;
  run.copylib.first_01_flag = flag_set;
  read_copylib(run.copylib);
  // A line without an 01 must leave the flag set, or the 01 line behind it would come through.
  EXPECT_EQ(run.copylib.first_01_flag, flag_set);
  read_copylib(run.copylib);
  EXPECT_TRUE(is_dropped_line(run.copylib));
  EXPECT_EQ(run.copylib.first_01_flag, flag_clear);
}

TEST(ReadCopylib, SelectAndFdCopylibsNeverYieldADroppedLine) {
  // With the flag clear, both forms of an 01 line are delivered unchanged.
  EXPECT_EQ(read_copylib_text("       01  CUST-REC.\n01 X.\n", false),
            (std::vector<std::string>{"       01  CUST-REC.", "01 X.", end_marker}));
}

// A file that gives some lines, one a read, and then fails for good.
class FailingInput final : public InputFile {
 public:
  explicit FailingInput(int good_lines) : good_lines_(good_lines) {}
  // Copies a whole line without looking at the buffer's size, so the caller's block must be at
  // least that long, as the reader's is. The call is counted before the check: with no good lines
  // the very first read fails.
  long read(std::span<char> buffer) override {
    ++reads;
    if (reads > good_lines_) return -1;
    constexpr std::string_view line = "       05  PART-READ.\n";
    return static_cast<long>(line.copy(buffer.data(), line.size()));
  }
  int close() override { return 0; }
  int reads = 0;

 private:
  int good_lines_;
};

TEST(ReadCopylib, ReadFailureEndsTheCopylib) {
  for (int good_lines : {0, 2}) {
    FakePlatform platform;
    kestril::Run run(platform);
    auto file = std::make_unique<FailingInput>(good_lines);
    // Taken before the file moves into the run, so that its count can still be read; it stays
    // valid because nothing here closes the file.
    FailingInput& input = *file;
    run.copylib.copylib_file = std::move(file);
    // Set so that a change by the failed read would show; the lines read before it hold no 01 and
    // leave it set too.
    run.copylib.first_01_flag = flag_set;
    const std::vector<std::string> records = read_all(run);
    std::vector<std::string> expected(static_cast<std::size_t>(good_lines),
                                      "       05  PART-READ.");
    expected.push_back(end_marker);
    EXPECT_EQ(records, expected) << good_lines;
    // Two good lines make three calls, the third being the failure. A higher count would mean that
    // the reader tried again after it.
    EXPECT_EQ(input.reads, good_lines + 1);
    EXPECT_NE(run.copylib.file_status_code.view(), "00");
    EXPECT_EQ(run.copylib.first_01_flag, flag_set);  // the failed read touched no flag
  }
}

// `status` is the two-character code expected from the open alone.
struct OpenCase {
  const char* name;
  std::string path;  // relative to the temporary directory
  std::string status;
};

TEST(OpenCopylib, StatusOfTheOpenOnRealFiles) {
  const TempDir dir;
  dir.write("lib.cpy", "       01  A.\n");
  // Gives the last case a path that exists but names a directory, which has to differ in status
  // from a missing file.
  std::filesystem::create_directory(dir / "CUSTREC");
  const OpenCase cases[] = {
      {"existing file", "lib.cpy", "00"},
      {"missing file", "missing.cpy", "35"},
      {"missing directory", "nodir/lib.cpy", "35"},
      {"a file used as a directory", "lib.cpy/lib.cpy", "35"},
      {"a path that names a directory is not a copylib", "CUSTREC", "30"},
  };
  SystemPlatform platform;
  for (const OpenCase& c : cases) {
    kestril::Run run(platform);
    run.copylib.copylib_path = Field80((dir / c.path).string());
    open_copylib(run.copylib, run.platform);
    EXPECT_EQ(run.copylib.file_status_code.view(), c.status) << c.name;
    // A file is held exactly when the status is "00", so callers may test either one.
    EXPECT_EQ(run.copylib.copylib_file != nullptr, c.status == "00") << c.name;
    // After a failed open this returns at once, as there is no file to close.
    close_copylib(run.copylib);
  }
}

TEST(OpenCopylib, UnreadableFileIsStatus37) {
  // The superuser may open a file whatever its permission bits say, so the refusal could not be
  // provoked.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not refuse the open";
  const TempDir dir;
  dir.write("locked.cpy", "       01  A.\n");
  // Mode 0 takes the read permission away from the owner too, under whom the test runs.
  ASSERT_EQ(::chmod((dir / "locked.cpy").c_str(), 0), 0);
  SystemPlatform platform;
  kestril::Run run(platform);
  run.copylib.copylib_path = Field80((dir / "locked.cpy").string());
  open_copylib(run.copylib, run.platform);
  EXPECT_EQ(run.copylib.file_status_code.view(), "37");
  EXPECT_EQ(run.copylib.copylib_file, nullptr);
}

TEST(OpenCopylib, OpensUnderThePathWithoutTrailingSpaces) {
  FakePlatform platform;
  // The content does not matter here, only the name. The space inside the path has to survive,
  // while those that fill the field up to 80 must go.
  platform.files["sub dir/CUSTSEL"] = "";
  kestril::Run run(platform);
  run.copylib.copylib_path = Field80("sub dir/CUSTSEL");
  open_copylib(run.copylib, run.platform);
  EXPECT_EQ(run.copylib.file_status_code.view(), "00");
  // Comparing the whole list also shows that open_copylib() tries one name only; the extensions
  // are the search's work.
  EXPECT_EQ(platform.opened_for_input, std::vector<std::string>{"sub dir/CUSTSEL"});
}

}  // namespace
}  // namespace kestril
