#include "generate/lenient_fd_lines.hpp"

#include <algorithm>

#include "analysis/lenient_fd.hpp"
#include "copylib/lenient_text.hpp"
#include "generate/fit_words.hpp"
#include "generate/writer.hpp"

namespace kestril {
namespace {

// A word placed on a line of the generated FD: `line` 0 for a word the
// reading adds, which follows the word before it.
struct Placed {
  std::string text;
  int line;
  int column;
};

// Lays the words out on FD lines: on the copylib's lines and in its columns
// moved right by `shift`.
std::vector<std::string> lay_out(const std::vector<Placed>& words, int shift) {
  std::vector<std::string> lines;
  int source_line = -1;
  for (const Placed& word : words) {
    if (word.line != 0 && word.line != source_line) {
      lines.emplace_back();
      source_line = word.line;
    }
    std::string& line = lines.back();
    const std::size_t position =
        word.line == 0 ? 0 : static_cast<std::size_t>(std::max(1, word.column + shift - 7));
    const std::size_t start =
        std::max(position == 0 ? 0 : position - 1, line.empty() ? 0 : line.size() + 1);
    line.resize(start, space);
    line += word.text;
  }
  return lines;
}

// The words laid out afresh: one after another from column 12.
std::vector<std::string> lay_out_afresh(const std::vector<Placed>& words) {
  std::vector<FitWord> fitted;
  for (const Placed& word : words) fitted.push_back({word.text});
  const std::size_t indent = continuation_column - text_column;
  return fit_words(fitted, text_width, indent, indent);
}

bool fits(const std::vector<std::string>& lines) {
  return lines.size() <= static_cast<std::size_t>(line_table_lines) &&
         std::all_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.size() <= text_width; });
}

// The FD lines laid out: on the copylib's lines where they fit, or afresh.
// They may still not fit, for the caller to refuse.
std::vector<std::string> laid_out_fd_lines(const LenientFindings& lenient,
                                           std::string_view file_name) {
  std::vector<Placed> placed;
  const std::vector<SourceWord>& words = lenient.fd_words;
  std::size_t field = words.size();
  for (std::size_t i = 0; i < words.size(); ++i) {
    placed.push_back({words[i].text, words[i].line, words[i].column});
    if (is_any(words[i], {"DEPENDING"})) field = depending_field(words, i);
    // The DEPENDING ON field stands under both generated records: it is
    // qualified by the file whose FD this is.
    if (i == field && !words[i].literal) {
      placed.push_back({"OF", 0, 0});
      placed.push_back({std::string(file_name), 0, 0});
    }
  }
  if (placed.empty()) return {};
  std::vector<std::string> lines;
  for (const int shift : {lenient.fd_shift, 0}) {
    lines = lay_out(placed, shift);
    if (fits(lines)) return lines;
  }
  return lay_out_afresh(placed);
}

}  // namespace

std::vector<std::string> lenient_fd_lines(const LenientFindings& lenient, CopylibReading& copylib,
                                          Console& console, std::string_view file_name) {
  std::vector<std::string> lines = laid_out_fd_lines(lenient, file_name);
  if (!fits(lines)) {
    refuse_copylib_line(copylib, console, lenient.fd_path, lenient.fd_words.back().line,
                        "FD clauses need more than " + std::to_string(line_table_lines) +
                            " lines in the generated FD");
  }
  return lines;
}

void write_lenient_fd_lines(const LenientFindings& lenient, CopylibReading& copylib,
                            SourceWriter out, std::string_view file_name) {
  for (const std::string& line : lenient_fd_lines(lenient, copylib, out.console, file_name)) {
    write_copied(out, line);
  }
}

}  // namespace kestril
