// Fixed-width text fields and the operations on them.
//
// Every field of a run is a fixed number of bytes filled out with spaces.
// Positions count from 1. Any byte value may occur; nothing here assumes
// text is valid UTF-8.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kestril {

inline constexpr char space = ' ';
inline constexpr char high_value = '\xFF';
inline constexpr char low_value = '\0';

// A text field of N bytes, always full, padded with spaces.
template <std::size_t N>
class Text {
 public:
  static constexpr std::size_t width = N;

  Text() { bytes_.fill(space); }
  // A field holding `value`, filled out with spaces or cut at N.
  explicit Text(std::string_view value) {
    bytes_.fill(space);
    value.copy(bytes_.data(), std::min(value.size(), N));
  }
  static Text filled(char value) {
    Text text;
    text.bytes_.fill(value);
    return text;
  }

  std::string_view view() const { return {bytes_.data(), N}; }
  // Characters `position` to `position + length - 1`.
  std::string_view view(std::size_t position, std::size_t length) const {
    return view().substr(position - 1, length);
  }
  std::span<char> span() { return {bytes_.data(), N}; }
  std::span<char> span(std::size_t position, std::size_t length) {
    return span().subspan(position - 1, length);
  }
  char& at(std::size_t position) { return bytes_[position - 1]; }
  char at(std::size_t position) const { return bytes_[position - 1]; }

  bool operator==(const Text&) const = default;

 private:
  std::array<char, N> bytes_;
};

// Move: copies `source` into `destination`, filled out with spaces or cut on
// the right. Source and destination may overlap.
void move(std::string_view source, std::span<char> destination);

// Fill: sets every byte of `destination` to `value`.
void fill(std::span<char> destination, char value);

// Compare: equal when every byte matches, the shorter text taken as extended
// with spaces to the width of the longer.
bool equals(std::string_view left, std::string_view right);

// True when every byte of `field` is `value` (spaces, high-values, low-values).
bool is_all(std::string_view field, char value);
inline bool is_blank(std::string_view field) { return is_all(field, space); }

// One piece of a Concatenate: the whole text, or, with a delimiter, the
// characters before the first occurrence of the delimiter.
struct Piece {
  std::string_view text;
  std::string_view delimiter = {};  // empty: by size
};

// Concatenate with a pointer: writes the pieces into `target` from position
// `pointer` on and leaves `pointer` one past the last character written.
// A pointer outside 1..width writes nothing. Characters that do not fit are
// dropped along with every later piece. Target positions not written keep
// their content.
void concatenate(std::span<char> target, std::int16_t& pointer,
                 std::initializer_list<Piece> pieces);
// Concatenate without a pointer: from position 1.
void concatenate(std::span<char> target, std::initializer_list<Piece> pieces);

// Count before: the number of characters before the first occurrence of
// `text`, or the field's whole width when it does not occur.
int count_before(std::string_view field, std::string_view text);

// Count occurrences: the number of non-overlapping occurrences of `text`.
int count_occurrences(std::string_view field, std::string_view text);

// Replace all / Replace first: `pattern` and `replacement` have the same width.
void replace_all(std::span<char> field, std::string_view pattern, std::string_view replacement);
void replace_first(std::span<char> field, std::string_view pattern, std::string_view replacement);

// Upper-case: letters a to z become A to Z in place; every other byte stays.
void upper_case(std::span<char> field);

// Numeric test: every character is one of the digits 0 to 9.
bool is_numeric(std::string_view field);

// The field's content without its trailing spaces.
std::string_view without_trailing_spaces(std::string_view field);

// A short counter as Display line shows it: its sign, then four digits.
std::string signed_counter(int value);

}  // namespace kestril
