// Fuzzes the record layout copy into the source writer: the whole run, with
// the input as the record layout copylib, valid SELECT and FD copylibs, and
// an output name, so that the source is written and not compiled. Every such
// run must succeed and write a source in which the layout appears twice, the
// same both times, with every other line as written for an empty layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/source_checks.hpp"
#include "support/generation.hpp"

namespace {

using kestril::fuzzing::check;

constexpr char select_copylib[] =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES.\n";
constexpr char fd_copylib[] =
    "       FD  CUSTOMER-FILE\n"
    "           RECORD CONTAINS 80 CHARACTERS.\n";

std::vector<std::string> generate_with_layout(const std::string& layout) {
  kestril::testing::GenerationRun generation("LOAD", "SEL", "FD", "REC");
  generation.platform.files["SEL"] = select_copylib;
  generation.platform.files["FD"] = fd_copylib;
  generation.platform.files["REC"] = layout;
  check(generation.generate() == 0, "run with a readable layout copylib failed",
        generation.platform.output);
  check(generation.platform.commands.empty(), "a command ran although an output name was given");
  return kestril::fuzzing::split_lines(generation.source());
}

// The number of lines the platform reads from `content`.
std::size_t line_count(const std::string& content) {
  std::size_t count = 0;
  for (char c : content) count += c == '\n';
  if (!content.empty() && content.back() != '\n') ++count;
  return count;
}

bool same_lines(const std::vector<std::string>& a, std::size_t a_from,
                const std::vector<std::string>& b, std::size_t b_from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (a[a_from + i] != b[b_from + i]) return false;
  }
  return true;
}

std::size_t line_after(const std::vector<std::string>& lines, const std::string& wanted) {
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (lines[index] == wanted) return index + 1;
  }
  kestril::fuzzing::fail("template line missing", wanted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The source for an empty layout, and where each layout copy goes in it.
  static const std::vector<std::string> skeleton = generate_with_layout("");
  static const std::size_t first_at = line_after(skeleton, "       01  SEQ-RECORD.");
  static const std::size_t second_at = line_after(skeleton, "       01  ISAM-RECORD.");

  const std::string layout(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = generate_with_layout(layout);
  kestril::fuzzing::check_source_lines(lines);

  check(lines.size() >= skeleton.size() && (lines.size() - skeleton.size()) % 2 == 0,
        "layout copies of different lengths");
  const std::size_t copied = (lines.size() - skeleton.size()) / 2;
  // Every layout line is copied but the first 01 line, which may be absent.
  const std::size_t layout_lines = line_count(layout);
  check(copied == layout_lines || copied + 1 == layout_lines,
        "layout lines lost or added in the copy");

  check(same_lines(lines, 0, skeleton, 0, first_at), "source before the first copy changed");
  check(same_lines(lines, first_at + copied, skeleton, first_at, second_at - first_at),
        "source between the copies changed");
  check(same_lines(lines, second_at + 2 * copied, skeleton, second_at, skeleton.size() - second_at),
        "source after the second copy changed");
  check(same_lines(lines, first_at, lines, second_at + copied, copied),
        "the two layout copies differ");
  return 0;
}
