// JSON Lines: one JSON value a line. Text bytes go out as the characters of
// the same numbers (ISO 8859-1), in UTF-8, and come back the same way; the
// parser reads one line into a tree whose strings hold those bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestril {

// Appends `bytes` to `out` as a JSON string: each byte the character of its
// number, written in UTF-8; quote, backslash and control characters escaped.
void append_json_string(std::string& out, std::string_view bytes);

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  std::string_view number;  // a number as written, in the line parsed
  // A string's characters, each as the byte of its number; one past 0xFF is
  // held as "?" and the first such one kept in `wide`.
  std::string text;
  char32_t wide = 0;
  bool boolean = false;
  std::vector<JsonValue> elements;  // an array
  std::vector<JsonValue> members;   // an object's values, each with its key
  std::string key;                  // a member's key, in UTF-8
};

// Reads `line` as one JSON value; false, with `problem` saying what is wrong
// and where, when it is none. The value's numbers are views into `line`.
bool parse_json(std::string_view line, JsonValue& value, std::string& problem);

// The name of a JSON kind, for messages: "a string", "an array", ...
std::string_view kind_name(JsonValue::Kind kind);

}  // namespace kestril
