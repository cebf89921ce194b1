/*
 * Converts field values between a fixed-width display form and plain text, working on strings of
 * digits so that no value is rounded. A number's display form is a sign, display_integer digits
 * and decimal_positions digits, with no point stored; number_display builds it and number_text
 * takes it apart by the same widths. Text is padded with spaces one way and stripped of them the
 * other. A refused value returns false and leaves the output string as it was.
 */
#include "guard/field_values.hpp"

#include <algorithm>

namespace kestril {
namespace {

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The most digits a value may be written with, exponent applied: more than
// any picture holds, few enough to keep a hostile exponent harmless.
constexpr long longest_value = 100;

}  // namespace

bool number_text(const FieldItem& item, std::string_view display, std::string& text) {
  const auto integer_digits = static_cast<std::size_t>(item.display_integer);
  const auto decimals = static_cast<std::size_t>(item.decimal_positions);
  // The exact width is checked first, so the sign byte exists and the cuts below stay inside the
  // digits.
  if (display.size() != 1 + integer_digits + decimals) return false;
  const char sign = display[0];
  const std::string_view digits = display.substr(1);
  if ((sign != '+' && sign != '-') || !all_digits(digits)) return false;
  std::string_view integer = digits.substr(0, integer_digits);
  const std::string_view fraction = digits.substr(integer_digits);
  const auto first = integer.find_first_not_of('0');
  // One zero is kept when the integer part is all zeros or has no digits, so +000000007 under
  // S9(7)V99 becomes 0.07 and not .07.
  integer = first == std::string_view::npos ? std::string_view("0") : integer.substr(first);
  text.clear();
  // Looks at integer and decimal digits together: -0.07 keeps its sign although its integer part
  // is 0, while a negative zero loses it.
  const bool zero = digits.find_first_not_of('0') == std::string_view::npos;
  if (sign == '-' && !zero) text.push_back('-');
  text.append(integer);
  if (!fraction.empty()) {
    text.push_back('.');
    text.append(fraction);
  }
  return true;
}

std::string_view text_value(std::string_view display) {
  const auto last = display.find_last_not_of(' ');
  // The result is a view into the caller's bytes and lasts only as long as they do; all spaces
  // give an empty view.
  return last == std::string_view::npos ? std::string_view() : display.substr(0, last + 1);
}

// Collects the digits without their point, remembers the point as an index into them, and lets the
// exponent move that index. For 1.25e2 the digits are 125 and the point goes from 1 to 3, so the
// integer part is 125 and the fraction is empty. The picture is checked only after that, so 125E-2
// and 1.25 are treated alike.
bool number_display(const FieldItem& item, std::string_view text, std::string& display,
                    std::string& problem) {
  // Spaces around the number are allowed.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    problem = "no number";
    return false;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::size_t at = 0;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  std::string digits;
  long point = -1;
  while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
    if (text[at] == '.') {
      // A second point ends the scan before the end of the text, which the test after the exponent
      // refuses as no number.
      if (point >= 0) break;
      point = static_cast<long>(digits.size());
    } else {
      digits.push_back(text[at]);
    }
    ++at;
  }
  if (point < 0) point = static_cast<long>(digits.size());
  long exponent = 0;
  if (!digits.empty() && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      exponent_negative = text[at++] == '-';
    const std::size_t exponent_start = at;
    // Stops as soon as the exponent passes longest_value, so it never exceeds 1009 and cannot
    // overflow however many digits are given.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && exponent <= longest_value) {
      exponent = exponent * 10 + (text[at++] - '0');
    }
    if (at == exponent_start) at = text.size() + 1;  // no digits: not a number
    if (exponent_negative) exponent = -exponent;
  }
  if (digits.empty() || at != text.size()) {
    problem = "no number";
    return false;
  }
  // Must come before the padding below, which adds as many zeros as the exponent asks for.
  if (std::abs(exponent) > longest_value) {
    problem = "more digits than the picture " + item.picture + " holds";
    return false;
  }
  point += exponent;
  // The digits around the point, without leading and trailing zeros.
  std::string integer;
  std::string fraction;
  if (point <= 0) {
    // 5e-3 has its point at -2, which puts two zeros before the 5 and gives the fraction 005.
    fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<long>(digits.size())) {
    integer = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    integer = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  // An integer part of zeros alone becomes empty, so 0.0012 fits VPP99, which has no integer
  // positions.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  const auto last = fraction.find_last_not_of('0');
  // Trailing zeros do not count as decimals: 1.500 leaves the fraction 5 and fits a picture with
  // two.
  fraction.resize(last == std::string::npos ? 0 : last + 1);
  if (negative && !item.is_signed) {
    problem = "a sign on a field whose picture " + item.picture + " has none";
    return false;
  }
  if (integer.size() > static_cast<std::size_t>(item.integer_positions)) {
    problem = "more digits than the picture " + item.picture + " holds";
    return false;
  }
  if (fraction.size() > static_cast<std::size_t>(item.decimal_positions)) {
    problem = "more decimals than the picture " + item.picture + " holds";
    return false;
  }
  // Both parts are padded to the picture's full width so that the P positions can be found by
  // place; the size checks above keep these subtractions from wrapping.
  const std::string whole_integer =
      std::string(static_cast<std::size_t>(item.integer_positions) - integer.size(), '0') + integer;
  const std::string whole_fraction =
      fraction +
      std::string(static_cast<std::size_t>(item.decimal_positions) - fraction.size(), '0');
  const auto nonzero = [](std::string_view part) {
    return part.find_first_not_of('0') != std::string_view::npos;
  };
  // P positions are the last integer digits or the first decimals. Under 9(3)PPP, 123400 has 400
  // in them and is refused; under VPP99, 0.1 becomes 1000, whose first two digits are not both
  // zero.
  if (nonzero(std::string_view(whole_integer)
                  .substr(whole_integer.size() - static_cast<std::size_t>(item.integer_scaling))) ||
      nonzero(std::string_view(whole_fraction)
                  .substr(0, static_cast<std::size_t>(item.decimal_scaling)))) {
    problem = "digits where the picture " + item.picture + " has P positions, which hold none";
    return false;
  }
  display.clear();
  display.push_back(negative && (nonzero(integer) || nonzero(fraction)) ? '-' : '+');
  // Padded to display_integer, not integer_positions, since the display form may be wider than the
  // picture.
  display.append(static_cast<std::size_t>(item.display_integer) - integer.size(), '0');
  display.append(integer);
  display.append(whole_fraction);
  return true;
}

bool text_display(const FieldItem& item, std::string_view bytes, std::string& display,
                  std::string& problem) {
  // Also keeps the unsigned subtraction below from wrapping.
  if (bytes.size() > static_cast<std::size_t>(item.text_length)) {
    problem = "longer than the field's " + std::to_string(item.text_length) + " bytes";
    return false;
  }
  display.assign(bytes);
  display.append(static_cast<std::size_t>(item.text_length) - bytes.size(), ' ');
  return true;
}

std::string empty_display(const FieldItem& item) {
  if (!item.number) return std::string(static_cast<std::size_t>(item.text_length), ' ');
  std::string zero(static_cast<std::size_t>(1 + item.display_integer + item.decimal_positions),
                   '0');
  // The plus sign makes this a zero that number_text accepts.
  zero[0] = '+';
  return zero;
}

long count_value(const FieldItem& item, std::string_view display) {
  std::string text;
  if (!number_text(item, display, text) || text.empty() || text[0] == '-') return -1;
  // number_text has already dropped leading zeros, so nine characters are enough for a value up to
  // 999999999, which fits a long of 32 bits.
  if (text.size() > 9) return -1;
  return std::stol(text);
}

}  // namespace kestril
