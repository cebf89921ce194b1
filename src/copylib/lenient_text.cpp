#include "copylib/lenient_text.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "copylib/line_place.hpp"
#include "copylib/reader.hpp"
#include "run/literal_scan.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// The compiler cuts a line off after column 512, tabs expanded (with a
// warning): the text past it is no program text. No more bytes than that
// are kept of a line, since each fills a column at least.
constexpr std::size_t source_line_limit = 512;
constexpr int tab_width = 8;
constexpr int indicator_column = 7;
constexpr int text_column = 8;
constexpr int text_end_column = 72;
// The program text area of a fixed-format line: columns 8-72.
constexpr std::size_t text_area_width = text_end_column - text_column + 1;

bool is_quote(char c) { return c == '"' || c == '\''; }

std::string expand_tabs(std::string_view raw) {
  std::string expanded;
  for (char c : raw) {
    if (c == '\t') {
      do {
        expanded.push_back(space);
      } while (expanded.size() % tab_width != 0);
    } else {
      expanded.push_back(c);
    }
  }
  return expanded;
}

// In place, so that a line continued many times is not copied for each.
void erase_trailing_spaces(std::string& text) { text.resize(without_trailing_spaces(text).size()); }

std::string upper(std::string_view text) {
  std::string result(text);
  upper_case(result);
  return result;
}

// The state of the quotes at the end of `text`: the quote of a literal left
// open, or 0. A floating comment outside a literal is made spaces.
char blank_floating_comment(std::string& text, char open_quote) {
  LiteralScan scan(open_quote);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (scan.outside(text[i]) && text[i] == '*' && i + 1 < text.size() && text[i + 1] == '>') {
      text.resize(i);
      break;
    }
  }
  return scan.open_quote();
}

}  // namespace

void refuse_copylib_line(CopylibReading& copylib, Console& console, int line,
                         std::string_view what) {
  const std::string path(without_trailing_spaces(copylib.copylib_path.view()));
  refuse_copylib_line(copylib, console, path, line, what);
}

void refuse_copylib_line(CopylibReading& copylib, Console& console, std::string_view path, int line,
                         std::string_view what) {
  close_copylib(copylib);
  error_stop(console, {"Error: " + copylib_line(path, line) + ": " + std::string(what)});
}

bool SourceText::take_physical(std::string& line) {
  if (have_pending_) {
    have_pending_ = false;
    line = std::move(pending_);
    ++line_number_;
    return true;
  }
  if (!copylib_.copylib_file) return false;
  const LineRead result = take_line(copylib_, line, source_line_limit);
  if (result == LineRead::failure) {
    refuse_copylib_line(copylib_, console_, line_number_ + 1, "cannot be read");
  }
  if (result != LineRead::line) return false;
  ++line_number_;
  return true;
}

bool SourceText::directive(SourceLine& line, std::string_view text) {
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos || text.substr(first, 2) != ">>") return false;
  line.comment = true;
  std::vector<std::string> words;
  std::string word;
  for (char c : upper(text.substr(first + 2))) {
    if (c == space) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  // >>D marks a debugging line, which the compiler takes as a comment.
  if (!words.empty() && words[0] == "D") return true;
  std::size_t at = 0;
  if (!words.empty() && words[0] == "SOURCE") {
    at = 1;
    if (at < words.size() && words[at] == "FORMAT") ++at;
    if (at < words.size() && words[at] == "IS") ++at;
    if (at + 1 == words.size() && (words[at] == "FREE" || words[at] == "FIXED")) {
      free_format_ = words[at] == "FREE";
      return true;
    }
  }
  refuse_copylib_line(
      copylib_, console_, line.number,
      "compiler directive not taken: " + std::string(without_trailing_spaces(text)));
}

void SourceText::read_fixed(const std::string& raw, SourceLine& line, bool& continuation) {
  const std::string expanded = expand_tabs(raw);
  const auto column = [&expanded](int c) -> char {
    return static_cast<std::size_t>(c) <= expanded.size() ? expanded[c - 1] : space;
  };
  line.numbered = expanded.size() >= 5 && is_numeric(std::string_view(expanded).substr(0, 5));
  const char indicator = column(indicator_column);
  continuation = indicator == '-';
  line.column = text_column;
  std::string area;
  if (expanded.size() >= static_cast<std::size_t>(text_column)) {
    area = expanded.substr(text_column - 1, text_area_width);
  }
  switch (indicator) {
    case ' ':
    case '-':
      break;
    case '*':
    case '/':
    case 'D':
    case 'd':
      line.comment = true;
      return;
    case '>':
      if (directive(line, std::string(1, '>') + area)) return;
      [[fallthrough]];
    default:
      refuse_copylib_line(copylib_, console_, line.number,
                          std::string("column 7 holds '") + indicator +
                              "', which is not an indicator (\"*\", \"/\", \"D\" or \"-\")");
  }
  if (!continuation && directive(line, area)) return;
  line.text = area;
}

void SourceText::read_free(const std::string& raw, SourceLine& line) {
  std::string expanded = expand_tabs(raw);
  if (expanded.size() > source_line_limit) expanded.resize(source_line_limit);
  line.column = 1;
  if (directive(line, expanded)) return;
  line.text = expanded;
}

bool SourceText::next(SourceLine& line) {
  std::string raw;
  line = SourceLine{};
  if (!take_physical(raw)) return false;
  line.number = line_number_;
  bool continuation = false;
  if (free_format_) {
    read_free(raw, line);
  } else {
    read_fixed(raw, line, continuation);
  }
  if (continuation) {
    refuse_copylib_line(copylib_, console_, line.number,
                        "continuation line with no line before it to continue");
  }
  if (line.comment) return true;
  char open_quote = blank_floating_comment(line.text, 0);
  // Lines marked "-" in column 7 continue this one: a literal left open goes
  // on after the quote that opens the continuation's text (the spaces up to
  // column 72 of the line before are part of it); a word goes on at the
  // continuation's first character. `area_end` is where column 72 of the
  // last line joined falls in the joined text.
  std::size_t area_end = text_area_width;
  while (!free_format_) {
    std::string following;
    if (!take_physical(following)) break;
    SourceLine next_line;
    next_line.number = line_number_;
    bool next_continues = false;
    read_fixed(following, next_line, next_continues);
    if (next_line.comment) {
      // A comment line between a line and its continuation is passed over by
      // the compiler only when no literal is open; keep it simple: refuse.
      if (open_quote != 0) {
        refuse_copylib_line(copylib_, console_, next_line.number,
                            "comment line inside a continued literal");
      }
      pending_ = std::move(following);
      have_pending_ = true;
      --line_number_;
      break;
    }
    if (!next_continues) {
      pending_ = std::move(following);
      have_pending_ = true;
      --line_number_;
      break;
    }
    const auto first = next_line.text.find_first_not_of(space);
    if (first == std::string::npos) {
      refuse_copylib_line(copylib_, console_, next_line.number, "continuation line without text");
    }
    std::size_t rest_at = first;
    if (open_quote != 0) {
      if (next_line.text[first] != open_quote) {
        refuse_copylib_line(copylib_, console_, next_line.number,
                            "continuation of a literal does not begin with its quote");
      }
      line.text.resize(area_end, space);
      ++rest_at;
    } else {
      erase_trailing_spaces(line.text);
    }
    std::string rest = next_line.text.substr(rest_at);
    area_end = line.text.size() + text_area_width - rest_at;
    open_quote = blank_floating_comment(rest, open_quote);
    line.text += rest;
  }
  if (open_quote != 0) {
    refuse_copylib_line(copylib_, console_, line.number, "literal without its closing quote");
  }
  erase_trailing_spaces(line.text);
  return true;
}

bool read_all_words(CopylibReading& copylib, Console& console, std::vector<SourceWord>& words) {
  SourceText source(copylib, console);
  SourceLine line;
  bool numbered = false;
  while (source.next(line)) {
    numbered = numbered || line.numbered;
    if (!line.comment) split_words(copylib, console, line, words);
  }
  close_copylib(copylib);
  return numbered;
}

std::string shortened(std::string_view text) {
  constexpr std::size_t shown = 40;
  if (text.size() <= shown) return std::string(text);
  return std::string(text.substr(0, shown)) + "...";
}

bool is_any(const SourceWord& word, std::initializer_list<std::string_view> texts) {
  return !word.literal && std::any_of(texts.begin(), texts.end(),
                                      [&word](std::string_view text) { return word.text == text; });
}

bool is_level_number(const SourceWord& word) {
  return !word.literal && !word.text.empty() && word.text.size() <= 2 && is_numeric(word.text);
}

void split_words(CopylibReading& copylib, Console& console, const SourceLine& line,
                 std::vector<SourceWord>& words) {
  const std::string& text = line.text;
  std::size_t i = 0;
  // A comma or semicolon is a separator wherever it stands, as the compiler
  // takes it (INDEXED,ACCESS), but in a PICTURE character-string
  // (PIC ZZ,ZZ9.99), which, like a period, it only ends when a space or the
  // end of the line follows.
  bool picture = false;
  const auto separator_at = [&text, &picture](std::size_t at) {
    const char c = text[at];
    if (c == space) return true;
    if (c == ',' || c == ';') return !picture || at + 1 >= text.size() || text[at + 1] == space;
    if (c == '.') return at + 1 >= text.size() || text[at + 1] == space;
    return false;
  };
  const auto is_picture = [](const SourceWord& word) {
    return !word.literal && word.text.front() == 'P' &&
           (word.text == "PIC" || word.text == "PICTURE");
  };
  const auto after_picture = [&words, &is_picture]() {
    const std::size_t n = words.size();
    if (n >= 1 && is_picture(words[n - 1])) return true;
    return n >= 2 && words[n - 1].text == "IS" && !words[n - 1].literal && is_picture(words[n - 2]);
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == space) {
      ++i;
      continue;
    }
    picture = after_picture();
    if (c == space || c == ',' || c == ';') {
      if (c == space || separator_at(i)) {
        ++i;
        continue;
      }
    }
    if (c == '.' && separator_at(i)) {
      words.push_back({".", line.number, line.column + static_cast<int>(i), false, {}, false});
      ++i;
      continue;
    }
    SourceWord word;
    word.line = line.number;
    word.column = line.column + static_cast<int>(i);
    // A literal: a quote, or one or two letters (X, N, Z, B, NX) and a quote.
    std::size_t quote_at = std::string::npos;
    if (is_quote(c)) {
      quote_at = i;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      if (i + 1 < text.size() && is_quote(text[i + 1])) quote_at = i + 1;
      if (i + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])) &&
          is_quote(text[i + 2])) {
        quote_at = i + 2;
      }
    }
    if (quote_at != std::string::npos) {
      const char quote = text[quote_at];
      std::size_t end = quote_at + 1;
      for (;;) {
        if (end >= text.size()) {
          refuse_copylib_line(copylib, console, line.number, "literal without its closing quote");
        }
        if (text[end] == quote) {
          if (end + 1 < text.size() && text[end + 1] == quote) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      word.text = text.substr(i, end + 1 - i);
      word.literal = true;
      i = end + 1;
      words.push_back(std::move(word));
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !separator_at(i)) {
      // The compiler takes only printable characters outside a literal; a
      // control byte or one of a multi-byte character would be copied into
      // a source it then refuses.
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x20 || byte >= 0x7f) {
        char shown[48];
        std::snprintf(shown, sizeof shown, "the byte 0x%02X outside a literal", byte);
        refuse_copylib_line(copylib, console, line.number, shown);
      }
      ++i;
    }
    const std::string_view written = std::string_view(text).substr(start, i - start);
    word.text = upper(written);
    if (word.text != written) word.spelled = std::string(written);
    words.push_back(std::move(word));
  }
}

}  // namespace kestril
