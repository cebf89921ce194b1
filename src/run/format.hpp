// The formats of the text file a run copies to or from, by the words that
// --format=WORD takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// The format that `word` names, exactly as written (lower case); empty for
// any other word.
std::optional<Format> format_named(std::string_view word);

// The word of `format`, as --format=WORD takes it.
std::string_view format_word(Format format);

// True when the run's format converts fields: csv or jsonl.
inline bool uses_fields(const RunArguments& args) {
  return args.format == Format::csv || args.format == Format::jsonl;
}

// Every format word, in the order the usage text lists them: "text, fixed,
// csv, jsonl".
std::string format_words();

}  // namespace kestril
