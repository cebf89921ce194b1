/*
 * Writes byte strings as JSON strings and reads one JSON text into a tree of values. The reader is
 * a recursive descent parser: value_at() looks at the first character and hands over to the method
 * for that kind, and arrays and objects call value_at() again one level deeper. The methods share
 * one cursor, `at_`, and return false at the first problem without going on. parse() then joins
 * the stored message with the cursor's place. Reading undoes the writer's byte-to-character
 * mapping, so bytes written by append_json_string() come back unchanged.
 */
#include "run/json_lines.hpp"

#include <cstdio>

namespace kestril {
namespace {

// Nesting deeper than this is refused, so that a hostile line cannot
// exhaust the stack.
constexpr int deepest_json = 200;

// One parser reads one text once: the cursor is never set back. The methods fill the value they
// are given in place and count on it being freshly made, as strings are appended to and "false"
// leaves the default.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool parse(JsonValue& value, std::string& problem) {
    if (!value_at(value, 0)) {
      // Columns count bytes from 1: in {"a":1,} the cursor stops at index 7, the closing brace,
      // which is reported as column 8.
      problem = problem_ + " at column " + std::to_string(at_ + 1);
      return false;
    }
    skip_spaces();
    if (at_ < text_.size()) {
      problem = "text after the JSON value at column " + std::to_string(at_ + 1);
      return false;
    }
    return true;
  }

 private:
  // Leaves the cursor where it stands, since parse() takes the column from it, and returns false
  // so that a caller can return the call itself.
  bool fail(const char* what) {
    problem_ = what;
    return false;
  }
  void skip_spaces() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }
  bool literal(std::string_view word) {
    // A text too short for the word compares unequal. What follows the word is not looked at here:
    // in "nullx" the caller refuses the x.
    if (text_.substr(at_, word.size()) != word) return fail("not a JSON value");
    at_ += word.size();
    return true;
  }
  bool value_at(JsonValue& value, int depth) {
    // The outermost value has depth 0, so 201 values may stand inside one another; one more is
    // refused before it is read.
    if (depth > deepest_json) return fail("values nested too deep");
    skip_spaces();
    if (at_ >= text_.size()) return fail("a value missing");
    const char c = text_[at_];
    switch (c) {
      case '{':
        return object(value, depth);
      case '[':
        return array(value, depth);
      case '"':
        value.kind = JsonValue::Kind::string;
        return string(value.text, value.wide);
      case 't':
        value.kind = JsonValue::Kind::boolean;
        value.boolean = true;
        return literal("true");
      case 'f':
        value.kind = JsonValue::Kind::boolean;
        return literal("false");
      case 'n':
        value.kind = JsonValue::Kind::null;
        return literal("null");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number(value);
        return fail("not a JSON value");
    }
  }
  // Checks the form and keeps the characters without converting them, so -2.50e3 stays "-2.50e3"
  // and no precision is lost. The line parsed must outlive the value, which only views it.
  bool number(JsonValue& value) {
    const std::size_t start = at_;
    const auto digits = [this] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    // value_at() has already seen a minus or a digit here, so this index is within the text.
    if (text_[at_] == '-') ++at_;
    if (!digits()) return fail("a number without digits");
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return fail("a number without digits after its point");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return fail("a number without digits in its exponent");
    }
    value.kind = JsonValue::Kind::number;
    value.number = text_.substr(start, at_ - start);
    return true;
  }
  bool hex4(char32_t& unit) {
    if (at_ + 4 > text_.size()) return fail("a \\u escape without four hex digits");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      // Each digit moves the earlier ones up four bits: 00e9 gives 0xE, then 0xE9.
      unit <<= 4;
      if (h >= '0' && h <= '9') {
        unit |= static_cast<char32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        unit |= static_cast<char32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        unit |= static_cast<char32_t>(h - 'A' + 10);
      } else {
        return fail("a \\u escape without four hex digits");
      }
    }
    return true;
  }
  // One UTF-8 character at `at_`.
  bool utf8(char32_t& character) {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    int more = 0;
    if (lead < 0x80) {
      character = lead;
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
      character = lead & 0x1F;
      more = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      character = lead & 0x0F;
      more = 2;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
      character = lead & 0x07;
      more = 3;
    } else {
      return fail("a byte that is no UTF-8");
    }
    ++at_;
    for (int i = 0; i < more; ++i) {
      if (at_ >= text_.size() || (static_cast<unsigned char>(text_[at_]) & 0xC0) != 0x80) {
        return fail("a byte that is no UTF-8");
      }
      // A following byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      character = (character << 6) | (static_cast<unsigned char>(text_[at_++]) & 0x3F);
    }
    // Refuses characters written in more bytes than they need, those beyond the end of Unicode,
    // and surrogates, which UTF-8 may not hold.
    if ((more == 2 && character < 0x800) ||
        (more == 3 && (character < 0x10000 || character > 0x10FFFF)) ||
        (character >= 0xD800 && character <= 0xDFFF)) {
      return fail("a byte that is no UTF-8");
    }
    return true;
  }
  // Each character as the byte of its number; one past 0xFF as "?", the
  // first such one kept in `wide`.
  static void put(std::string& out, char32_t character, char32_t& wide) {
    if (character > 0xFF) {
      // Zero can mean "none so far" because only characters past 0xFF are ever stored.
      if (wide == 0) wide = character;
      character = U'?';
    }
    out.push_back(static_cast<char>(character));
  }
  // Appends the decoded characters to `out` and leaves the cursor after the closing quote. On
  // failure `out` keeps what was decoded up to then.
  bool string(std::string& out, char32_t& wide) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= text_.size()) return fail("a string without its closing quote");
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character inside a string");
      // Plain ASCII is its own byte and needs no decoding; from here on only a backslash or a byte
      // of 0x80 or more is left.
      if (static_cast<unsigned char>(c) < 0x80 && c != '\\') {
        out.push_back(c);
        ++at_;
        continue;
      }
      if (c != '\\') {
        char32_t character = 0;
        if (!utf8(character)) return false;
        put(out, character, wide);
        continue;
      }
      ++at_;
      if (at_ >= text_.size()) return fail("a string without its closing quote");
      const char escape = text_[at_++];
      switch (escape) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          char32_t unit = 0;
          if (!hex4(unit)) return false;
          // A character past 0xFFFF is escaped as two units, high then low, each carrying ten
          // bits: d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half without
          // the other is refused.
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low = 0;
            if (text_.substr(at_, 2) != "\\u") return fail("a lone surrogate in a \\u escape");
            at_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a lone surrogate in a \\u escape");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return fail("a lone surrogate in a \\u escape");
          }
          put(out, unit, wide);
          break;
        }
        default:
          return fail("an unknown escape in a string");
      }
    }
  }
  bool array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::array;
    ++at_;
    skip_spaces();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      // The element is made first and filled in place. The reference stays good during the call,
      // as deeper values grow only vectors of their own.
      value.elements.emplace_back();
      if (!value_at(value.elements.back(), depth + 1)) return false;
      skip_spaces();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        // A value must follow the comma, so [1,] fails in value_at() at the bracket.
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      }
      return fail("an array without \",\" or \"]\" after a value");
    }
  }
  bool object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::object;
    // Room for 16 members up front spares small objects the moving of members as the vector grows.
    value.members.reserve(16);
    ++at_;
    skip_spaces();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      skip_spaces();
      // This also runs after a comma, which is how a comma before the closing brace is refused.
      if (at_ >= text_.size() || text_[at_] != '"') return fail("an object member without its key");
      std::string key;
      char32_t key_wide = 0;
      if (!string(key, key_wide)) return false;
      skip_spaces();
      if (at_ >= text_.size() || text_[at_] != ':') return fail("a key without \":\" after it");
      ++at_;
      // Members keep the order of the text, and a repeated key gives a second member rather than
      // replacing the first.
      value.members.emplace_back();
      value.members.back().key = std::move(key);
      if (!value_at(value.members.back(), depth + 1)) return false;
      skip_spaces();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
      }
      return fail("an object without \",\" or \"}\" after a value");
    }
  }

  std::string_view text_;
  // Index of the next byte to read. It never passes text_.size(), which the substr() calls rely
  // on, as they would throw beyond it.
  std::size_t at_ = 0;
  std::string problem_;
};

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
  out.push_back('"');
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass the test for control
    // characters below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        // Goes on with the next byte of the loop; only bytes without a short escape leave the
        // switch for the range tests.
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else if (byte < 0x80) {
      out.push_back(c);
    } else {
      // Two bytes are enough up to 0xFF: 0xE9 becomes 0xC0 | 0x03 = C3 and 0x80 | 0x29 = A9.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  out.push_back('"');
}

bool parse_json(std::string_view line, JsonValue& value, std::string& problem) {
  // Clears what an earlier parse left in `value`; the parser adds to it and would mix the two.
  // `problem` is left as it was when the parse succeeds.
  value = JsonValue{};
  return Parser(line).parse(value, problem);
}

std::string_view kind_name(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::null:
      return "null";
    case JsonValue::Kind::boolean:
      return "true or false";
    case JsonValue::Kind::number:
      return "a number";
    case JsonValue::Kind::string:
      return "a string";
    case JsonValue::Kind::array:
      return "an array";
    case JsonValue::Kind::object:
      return "an object";
  }
  // Reached only by a number that is none of the enumerators.
  return "a value";
}

}  // namespace kestril
