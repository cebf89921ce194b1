/*
 * One table pairs each format with its word; the lookups both ways and the joined list walk it, so
 * its order is the list's order.
 */
#include "run/format.hpp"

#include <utility>

namespace kestril {
namespace {

constexpr std::pair<std::string_view, Format> formats[] = {
    {"text", Format::text},
    {"fixed", Format::fixed},
    {"csv", Format::csv},
    {"jsonl", Format::jsonl},
};

}  // namespace

std::optional<Format> format_named(std::string_view word) {
  for (const auto& [name, format] : formats) {
    if (name == word) return format;
  }
  return std::nullopt;
}

std::string_view format_word(Format format) {
  for (const auto& [name, named] : formats) {
    if (named == format) return name;
  }
  // Reached only by a format without a row in the table.
  return {};
}

std::string format_words() {
  std::string words;
  for (const auto& [name, format] : formats) {
    if (!words.empty()) words += ", ";
    words += name;
  }
  return words;
}

}  // namespace kestril
