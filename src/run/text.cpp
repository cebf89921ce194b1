/*
 * Copies, compares, joins, searches and edits fixed-width byte fields. Functions that read take
 * views, and those that change a field write through a span, so a field's width cannot change.
 * Positions handed in by callers count from 1 and are turned into offsets from 0 at the point of
 * indexing. Nothing is kept between calls.
 */
#include "run/text.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestril {

void move(std::string_view source, std::span<char> destination) {
  // Copy aside first: the source may be a view of the destination.
  const std::string copy(source.substr(0, std::min(source.size(), destination.size())));
  std::copy(copy.begin(), copy.end(), destination.begin());
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(copy.size()), destination.end(),
            space);
}

void fill(std::span<char> destination, char value) {
  std::fill(destination.begin(), destination.end(), value);
}

bool equals(std::string_view left, std::string_view right) {
  // With the longer text on the left, one prefix test and one blank test are enough. "DUMPS   "
  // against "DUMP" leaves "S   ", which is not blank, so they differ.
  if (left.size() < right.size()) std::swap(left, right);
  return left.substr(0, right.size()) == right && is_blank(left.substr(right.size()));
}

// An empty field gives true; equals() relies on this when both sides have the same width.
bool is_all(std::string_view field, char value) {
  return std::all_of(field.begin(), field.end(), [value](char c) { return c == value; });
}

void concatenate(std::span<char> target, std::int16_t& pointer,
                 std::initializer_list<Piece> pieces) {
  const auto width = static_cast<std::int64_t>(target.size());
  // A full target leaves the pointer at width + 1, so a further call with that pointer stops here
  // and changes nothing.
  if (pointer < 1 || pointer > width) return;
  std::int64_t position = pointer;
  for (const Piece& piece : pieces) {
    std::string_view selected = piece.text;
    // When the delimiter is absent, find() gives npos and substr() keeps the whole piece.
    if (!piece.delimiter.empty()) selected = selected.substr(0, selected.find(piece.delimiter));
    for (char c : selected) {
      if (position > width) break;
      target[static_cast<std::size_t>(position - 1)] = c;
      ++position;
    }
    if (position > width) {
      // Overflow: whatever did not fit, and every later piece, is dropped.
      position = width + 1;
      break;
    }
  }
  // Fits for targets up to 32,766 bytes wide, as position can reach width + 1.
  pointer = static_cast<std::int16_t>(position);
}

void concatenate(std::span<char> target, std::initializer_list<Piece> pieces) {
  std::int16_t pointer = 1;
  concatenate(target, pointer, pieces);
}

int count_before(std::string_view field, std::string_view text) {
  const auto found = field.find(text);
  return static_cast<int>(found == std::string_view::npos ? field.size() : found);
}

int count_occurrences(std::string_view field, std::string_view text) {
  // An empty text matches everywhere and would never move the search forward, so the loop would
  // not end.
  if (text.empty()) return 0;
  int count = 0;
  for (auto found = field.find(text); found != std::string_view::npos;
       found = field.find(text, found + text.size())) {
    ++count;
  }
  return count;
}

// The view shares the field's bytes and sees each replacement, but the search resumes behind it.
void replace_all(std::span<char> field, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return;
  const std::string_view view(field.data(), field.size());
  for (auto found = view.find(pattern); found != std::string_view::npos;
       found = view.find(pattern, found + pattern.size())) {
    std::copy(replacement.begin(), replacement.end(),
              field.begin() + static_cast<std::ptrdiff_t>(found));
  }
}

void replace_first(std::span<char> field, std::string_view pattern, std::string_view replacement) {
  const std::string_view view(field.data(), field.size());
  const auto found = view.find(pattern);
  if (found == std::string_view::npos) return;
  std::copy(replacement.begin(), replacement.end(),
            field.begin() + static_cast<std::ptrdiff_t>(found));
}

void upper_case(std::span<char> field) {
  for (char& c : field) {
    // Comparing with the ASCII range keeps the result independent of the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

bool is_numeric(std::string_view field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The result points into the caller's bytes and is valid only as long as they are.
std::string_view without_trailing_spaces(std::string_view field) {
  const auto last = field.find_last_not_of(space);
  return last == std::string_view::npos ? std::string_view{} : field.substr(0, last + 1);
}

std::string signed_counter(int value) {
  char digits[16];
  // Four digits are a minimum: 12345 gives "+12345".
  std::snprintf(digits, sizeof digits, "%c%04d", value < 0 ? '-' : '+', value < 0 ? -value : value);
  return digits;
}

}  // namespace kestril
