#include "generate/lenient_layout.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/lenient_record_layout.hpp"
#include "copylib/lenient_text.hpp"
#include "copylib/reader.hpp"
#include "copylib/search.hpp"
#include "generate/fit_words.hpp"
#include "generate/layout_notes.hpp"
#include "generate/writer.hpp"
#include "run/literal_scan.hpp"

namespace kestril {
namespace {

// A copied line's positions 1-65 land in columns 8-72.
constexpr std::size_t text_room = text_width;
// Where the rest of a line split between words goes on: column 12 at least.
constexpr std::size_t continued_position = continuation_column - text_column + 1;

// The pieces of `text` between spaces, a literal with its spaces being one.
std::vector<std::string> chunks_of(std::string_view text) {
  std::vector<std::string> chunks;
  std::string chunk;
  LiteralScan scan;
  for (char c : text) {
    if (scan.outside(c) && c == space) {
      if (!chunk.empty()) chunks.push_back(std::move(chunk));
      chunk.clear();
      continue;
    }
    chunk.push_back(c);
  }
  if (!chunk.empty()) chunks.push_back(chunk);
  return chunks;
}

// A literal too long for a line, as literals joined by "&", each part short
// enough for `room` characters; empty when it cannot be split.
std::vector<std::string> split_literal(const std::string& literal, std::size_t room) {
  if (literal.size() < 2 || (literal.front() != '"' && literal.front() != '\'') ||
      literal.back() != literal.front() || room < 8) {
    return {};
  }
  const char quote = literal.front();
  const std::string inside = literal.substr(1, literal.size() - 2);
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < inside.size()) {
    std::size_t take = std::min(room - 4, inside.size() - at);  // quotes, space and "&"
    if (at + take < inside.size()) {
      // A doubled quote stays whole: a part does not end between its two
      // quotes. Each part takes at least one character, so the split ends.
      std::size_t quotes_before_cut = 0;
      for (std::size_t i = at + take; i > at && inside[i - 1] == quote; --i) ++quotes_before_cut;
      if (quotes_before_cut % 2 != 0 && take > 1) --take;
    }
    std::string part(1, quote);
    part += inside.substr(at, take);
    part.push_back(quote);
    at += take;
    if (at < inside.size()) part += " &";
    parts.push_back(part);
  }
  return parts;
}

// Writes the program text `text`, whose first character stands at
// `position` of a copied line (position 1 is column 8), on as many lines as
// it needs, by `out`; with no writer, only checks that it can be written.
void write_layout_text(const CopylibAccess& access, const std::optional<SourceWriter>& out,
                       const SourceLine& source, std::size_t position, const std::string& text) {
  const auto put = [&out](const std::string& line) {
    if (out) write_copied(*out, line);
  };
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) {
    if (out) write_blank(*out);
    return;
  }
  std::size_t start = position + first;
  const std::string_view body = std::string_view(text).substr(first);
  if (start + body.size() - 1 <= text_room) {
    put(std::string(start - 1, space) + std::string(body));
    return;
  }
  const std::size_t next_start =
      std::min<std::size_t>(std::max(continued_position, start + 4), text_room / 2);
  if (start > text_room / 2) start = next_start;
  std::vector<std::string> chunks;
  for (const std::string& chunk : chunks_of(body)) {
    if (chunk.size() <= text_room - next_start + 1) {
      chunks.push_back(chunk);
      continue;
    }
    // A literal that ends an entry or stands before the next value keeps
    // its period or comma, after its last part.
    std::string literal = chunk;
    std::string after;
    if (literal.size() > 1 && (literal.back() == '.' || literal.back() == ',')) {
      after.push_back(literal.back());
      literal.pop_back();
    }
    std::vector<std::string> parts = split_literal(literal, text_room - next_start + 1);
    if (parts.empty()) {
      refuse_copylib_line(access.copylib, access.console, source.number,
                          "a word too long for columns 12-72: " + shortened(chunk));
    }
    parts.back() += after;
    chunks.insert(chunks.end(), parts.begin(), parts.end());
  }
  std::vector<FitWord> words;
  for (const std::string& chunk : chunks) words.push_back({chunk});
  for (const std::string& line : fit_words(words, text_room, start - 1, next_start - 1)) put(line);
}

// The copy itself into `output`, or with no output only its checks: the
// second ends the run, before the source is begun, where the first would.
void copy_layout(const CopylibAccess& access, const LenientFindings& lenient,
                 GeneratedSource* output, std::string_view record) {
  CopylibReading& copylib = access.copylib;
  std::optional<SourceWriter> out;
  if (output != nullptr) out.emplace(SourceWriter{*output, access.console});
  reopen_record_copylib(copylib, access.files, access.console);
  SourceText source(copylib, access.console);
  SourceLine line;
  LayoutEntries entries;
  std::vector<SourceWord> words;
  const bool elementary = lenient.first_record_elementary;
  while (source.next(line)) {
    if (line.comment) continue;
    if (line.number == lenient.copied_binary_usage_line) {
      note_copied_binary_usage(access.args, copylib, access.console, line.number,
                               lenient.copied_binary_usage);
    }
    note_layout_line(access.args, copylib, access.console,
                     {.number = line.number, .text = line.text, .indicator_column = false});
    words.clear();
    split_words(copylib, access.console, line, words);
    std::string text = line.text;
    bool dropped = false;
    // Right to left, so that a level written longer keeps the places before it.
    std::vector<std::pair<std::size_t, std::size_t>> first_entry;
    bool level_word = false;
    for (const SourceWord& word : words) {
      const bool level_next = entries.next_level() == 0 &&
                              entries.take(word) == LayoutEntries::Part::first_record_entry;
      if (!level_next) continue;
      const std::size_t at = static_cast<std::size_t>(word.column - line.column);
      if (!elementary) {
        first_entry.emplace_back(at, word.text.size());
        dropped = true;
      } else if (!level_word && is_level_number(word)) {
        first_entry.emplace_back(at, word.text.size());
        level_word = true;
      }
    }
    // The references to the layout's own items name this copy's record:
    // " OF record" after the name and its qualifiers, or the record in place
    // of a qualifier naming the user's record or file.
    struct Edit {
      std::size_t at;
      std::size_t length;
      std::string text;
    };
    std::vector<Edit> edits;
    for (auto range = first_entry.begin(); range != first_entry.end(); ++range) {
      edits.push_back({range->first, range->second,
                       elementary ? std::string("05") : std::string(range->second, space)});
    }
    for (const LenientFindings::RecordQualifier& qualifier : lenient.record_qualifiers) {
      if (qualifier.line != line.number) continue;
      const auto at = static_cast<std::size_t>(qualifier.column - line.column);
      if (qualifier.replace) {
        edits.push_back({at, qualifier.length, std::string(record)});
      } else {
        edits.push_back({at + qualifier.length, 0, " OF " + std::string(record)});
      }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& edit : edits) text.replace(edit.at, edit.length, edit.text);
    if (dropped && text.find_first_not_of(space) == std::string::npos) continue;
    const int position = std::max(1, line.column + lenient.layout_shift - 7);
    write_layout_text(access, out, line, static_cast<std::size_t>(position), text);
  }
  close_copylib(copylib);
  if (!out) return;
  fill(output->cobol_record.span(), space);
  write_cobol_record(*out);
}

}  // namespace

void copy_record_layout_lenient(const CopylibAccess& access, const LenientFindings& lenient,
                                GeneratedSource& output, std::string_view record) {
  copy_layout(access, lenient, &output, record);
}

// The longer of the two records' names: a line that fits with it fits with both.
void check_record_layout_lenient(const CopylibAccess& access, const LenientFindings& lenient) {
  copy_layout(access, lenient, nullptr, "ISAM-RECORD");
}

}  // namespace kestril
