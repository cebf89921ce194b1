// The side notes on the record layout's lines, as both readings' layout
// copies give them: the binary usage note once, not for the field formats,
// from a copied copylib at its COPY statement; the level 1 pointer to
// --lenient in the default reading only.
#include "generate/layout_notes.hpp"

#include <gtest/gtest.h>

#include <string>

#include "analysis/record_fields.hpp"
#include "driver.hpp"
#include "generate/reading_steps.hpp"
#include "run/stop.hpp"
#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// Serves every layout below: each has the field CUST-ID that the RECORD KEY names.
constexpr char select_copylib[] =
    "           SELECT CUSTFILE ASSIGN TO 'CUST' ORGANIZATION IS INDEXED\n"
    "               RECORD KEY IS CUST-ID.\n";

// The standard error of a LOAD of `layout` (CUSTREC, with CUSTNUM beside it
// for a COPY statement) in `reading` and `format`, up to the generated source.
std::string notes_of(Reading reading, Format format, const std::string& layout) {
  FakePlatform platform;
  Run run{platform};
  run.args.reading = reading;
  run.args.format = format;
  move("LOAD", run.args.arg_run_mode.span());
  move("in.txt", run.args.arg_seq_path.span());
  move("out.dat", run.args.arg_isam_path.span());
  move("CUSTSEL", run.args.arg_select_copylib.span());
  move("NOFD", run.args.arg_fd_copylib.span());
  move("CUSTREC", run.args.arg_record_copylib.span());
  // With an output name given, write_and_hand_off writes the source under that name and runs no
  // command, so the notes are not mixed with a command's messages.
  move("OUT.COB", run.args.arg_output_name.span());
  move("LINUX", run.args.os_name.span());
  platform.files["CUSTSEL"] = select_copylib;
  platform.files["CUSTREC"] = layout;
  // This is the only binary item the layout with the COPY statement reaches, so a note for that
  // layout must come from the copied copylib.
  platform.files["CUSTNUM"] = "           05  CUST-N      PIC 9(4) COMP.\n";
  const ReadingSteps& steps = reading_steps(reading);
  // The order matters: the layout copy inside write_and_hand_off opens the path that locate_layout
  // found, without searching again. A stop is caught so that what the run had reported up to then
  // can still be compared.
  try {
    steps.take_search_places(run);
    steps.analyze_select(run);
    steps.analyze_fd(run);
    steps.locate_layout(run);
    // Only csv is prepared here; a case for another field format needs this condition widened, or
    // its fields are not analysed.
    if (format == Format::csv) {
      steps.check_layout_for_fields(run);
      analyze_record_fields(copylib_access(run), run.data.fields);
    }
    write_and_hand_off(run);
  } catch (const RunStop&) {
  }
  // A run stopped before generation would also give no notes, and the cases that expect none would
  // pass for the wrong reason.
  EXPECT_FALSE(platform.written["OUT.COB"].empty()) << platform.output;
  return platform.error_output;
}

TEST(LayoutNotes, BothReadingsNoteTheFirstBinaryUsageOnceAndTheFieldFormatsNone) {
  const std::string binary =
      "       01  CUST-REC.\n"
      "           05  CUST-ID     PIC X(4).\n"
      "           05  CUST-N      PIC 9(4) COMP.\n"
      "           05  CUST-M      PIC 9(4) COMP-3.\n";
  const std::string copied =
      "       01  CUST-REC.\n"
      "           05  CUST-ID     PIC X(4).\n"
      "           COPY CUSTNUM.\n";
  // The note looks for "1 " as the first two characters after the leading spaces. No field here is
  // binary, so the level 1 note stands alone.
  const std::string level_1 =
      "       1   CUST-REC.\n"
      "           05  CUST-ID     PIC X(4).\n";
  // The quoted line loses its leading and trailing spaces but keeps the run of spaces between its
  // words.
  const std::string binary_note =
      "kestril: note: CUSTREC line 3 declares COMP (05  CUST-N      PIC 9(4) COMP.): a binary "
      "or packed field can hold bytes a text file cannot carry; a line feed or carriage return "
      "inside it is lost on LOAD; --format=fixed copies such records byte for byte\n";
  // Differs from the note above only in the parentheses, which hold fixed words in place of the
  // layout line.
  const std::string copied_note =
      "kestril: note: CUSTREC line 3 declares COMP (in the copylib copied there): a binary "
      "or packed field can hold bytes a text file cannot carry; a line feed or carriage return "
      "inside it is lost on LOAD; --format=fixed copies such records byte for byte\n";
  struct Case {
    const char* name;
    Reading reading;
    Format format;
    // A reference to one of the strings above, which must outlive the table.
    const std::string& layout;
    std::string notes;
  };
  // The csv cases reuse the layout that is noted for text, so their empty result comes from the
  // format alone.
  const Case cases[] = {
      {"default, text", Reading::standard, Format::text, binary, binary_note},
      {"lenient, text", Reading::lenient, Format::text, binary, binary_note},
      {"default, csv", Reading::standard, Format::csv, binary, ""},
      {"lenient, csv", Reading::lenient, Format::csv, binary, ""},
      {"lenient, copied", Reading::lenient, Format::text, copied, copied_note},
      {"default, level 1", Reading::standard, Format::text, level_1,
       "kestril: note: copylib CUSTREC line 1: record line with level 1 instead of 01; try "
       "--lenient\n"},
      {"lenient, level 1", Reading::lenient, Format::text, level_1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole of standard error is compared, so a second note for the COMP-3 line would fail the
    // case.
    EXPECT_EQ(notes_of(c.reading, c.format, c.layout), c.notes);
  }
}

}  // namespace
}  // namespace kestril
