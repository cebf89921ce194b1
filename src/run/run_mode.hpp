// The run mode: the first argument, parsed once. Its word stays in the
// argument only for the line of the template that writes it into the
// generated program.
#pragma once

#include <optional>
#include <string_view>

namespace kestril {

// LOAD and APPEND write the indexed file from the text file, DUMP writes
// the text file from it, CHECK reads it and changes nothing.
enum class RunMode { load, dump, append, check };

// The mode an upper-case word names; empty for any other word.
inline std::optional<RunMode> run_mode_named(std::string_view word) {
  if (word == "LOAD") return RunMode::load;
  if (word == "DUMP") return RunMode::dump;
  if (word == "APPEND") return RunMode::append;
  if (word == "CHECK") return RunMode::check;
  return std::nullopt;
}

// The mode's word, as messages name it.
inline std::string_view run_mode_word(RunMode mode) {
  switch (mode) {
    case RunMode::load:
      return "LOAD";
    case RunMode::dump:
      return "DUMP";
    case RunMode::append:
      return "APPEND";
    case RunMode::check:
      return "CHECK";
  }
  return "LOAD";
}

// True for the modes that write the indexed file.
inline bool writes_indexed_file(RunMode mode) {
  return mode == RunMode::load || mode == RunMode::append;
}

}  // namespace kestril
