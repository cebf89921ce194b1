/*
 * Learns the lengths, places and properties of the indexed file's keys by having the compiler
 * translate the program to C and scanning that text line by line. compile_layout runs the compiler
 * and gathers the three files it reads; read_compiled_layout turns the headers into maps of fields
 * and attributes, takes the record lengths and key count from the main file, collects the lines of
 * the key table, and last joins each key to its fields by id. The matching is on exact text, so
 * another spelling of these lines gives an empty result or leaves facts at their defaults.
 */
#include "guard/compiled_layout.hpp"

#include <cctype>
#include <charconv>
#include <map>

namespace kestril {
namespace {

// The number written at `position` of `text` (decimal, or hexadecimal after
// 0x); empty when there is none.
std::optional<unsigned long> number_at(std::string_view text, std::size_t position) {
  while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
  int base = 10;
  // The prefix has to be stepped over here because from_chars does not accept 0x, even with base
  // 16.
  if (text.substr(position, 2) == "0x") {
    base = 16;
    position += 2;
  }
  unsigned long value = 0;
  const char* first = text.data() + position;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  // Characters after the digits are no error, so "12, &a_3" gives 12; a number too large for the
  // type gives none.
  if (error != std::errc{} || end == first) return std::nullopt;
  return value;
}

// The number after the first `needle` of `text`.
std::optional<unsigned long> number_after(std::string_view text, std::string_view needle) {
  const auto at = text.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  return number_at(text, at + needle.size());
}

// The word made of letters, digits and '_' at `position`.
std::string_view word_at(std::string_view text, std::size_t position) {
  std::size_t end = position;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_')) {
    ++end;
  }
  return text.substr(position, end - position);
}

// One cob_field line of the headers. The map that holds these is keyed by the field's id, such as
// f_8, which is how the key table refers to it.
struct FieldFacts {
  std::size_t size = 0;
  std::string attribute;  // a_N
  std::string name;       // from the comment after it
  std::string base;       // b_N, the storage the field lies in
  std::optional<unsigned long> offset;  // its first byte's place in that storage
};

struct AttributeFacts {
  unsigned long type = 0;
  unsigned long flags = 0;
};

// "static cob_field f_N\t= {SIZE, DATA, &a_M};\t/* NAME */" and
// "static const cob_field_attr a_M =\t{TYPE, DIGITS, SCALE, FLAGS, PIC};".
void read_storage(std::string_view headers, std::map<std::string, FieldFacts>& fields,
                  std::map<std::string, AttributeFacts>& attributes) {
  std::size_t start = 0;
  while (start < headers.size()) {
    std::size_t end = headers.find('\n', start);
    if (end == std::string_view::npos) end = headers.size();
    const std::string_view line = headers.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("static cob_field f_")) {
      // Position 17 is the f of "f_", so the id keeps its prefix and matches the word read after
      // "&" in the key table.
      const std::string id(word_at(line, 17));
      const auto brace = line.find('{');
      const auto size = brace == std::string_view::npos ? std::nullopt : number_at(line, brace + 1);
      const auto attribute = line.find("&a_");
      // A field without a size or an attribute is not recorded, and a key that refers to it later
      // leaves the whole layout empty.
      if (!size || attribute == std::string_view::npos) continue;
      FieldFacts field{*size, std::string(word_at(line, attribute + 1)), "", "", std::nullopt};
      // The data: "b_N" or "b_N + OFFSET".
      const auto data = line.find(',', brace);
      // The first comma after the brace ends the size, and the data follows it. For "{4, b_8 + 12,
      // &a_3}" the base is b_8 and the offset 12; for "{4, b_8, &a_3}" the offset is 0. Data
      // written in another way leaves the offset empty, which later keeps a split key from being
      // placed.
      if (data != std::string_view::npos) {
        std::size_t at = data + 1;
        while (at < line.size() && line[at] == ' ') ++at;
        if (line.substr(at, 2) == "b_") {
          field.base = std::string(word_at(line, at));
          const std::size_t after = at + field.base.size();
          if (line.substr(after, 3) == " + ") {
            field.offset = number_at(line, after + 3);
          } else if (line.substr(after, 1) == ",") {
            field.offset = 0;
          }
        }
      }
      const auto comment = line.find("/* ");
      const auto comment_end = line.rfind(" */");
      // The second test also covers a missing opening or closing mark; the field then keeps an
      // empty name but can still be found by its id.
      if (comment != std::string_view::npos && comment_end > comment) {
        field.name = std::string(line.substr(comment + 3, comment_end - comment - 3));
      }
      fields[id] = field;
    } else if (line.starts_with("static const cob_field_attr a_")) {
      const std::string id(word_at(line, 28));
      const auto brace = line.find('{');
      if (brace == std::string_view::npos) continue;
      const auto type = number_at(line, brace + 1);
      // The flags are the fourth value.
      std::size_t comma = brace;
      // Three commas on from the brace is the fourth value: in "{0x12, 5, 0, 0x0001, NULL}" the
      // search stops before 0x0001. A line with fewer commas leaves no flags, and its attribute is
      // not recorded.
      for (int skipped = 0; skipped < 3 && comma != std::string_view::npos; ++skipped) {
        comma = line.find(',', comma + 1);
      }
      const auto flags =
          comma == std::string_view::npos ? std::nullopt : number_at(line, comma + 1);
      if (type && flags) attributes[id] = {*type, *flags};
    }
  }
}

constexpr unsigned long type_binary = 0x11;
constexpr unsigned long type_packed = 0x12;
constexpr unsigned long type_native_binary = 0x1B;
constexpr unsigned long flag_signed = 0x0001;

bool is_signed_binary_or_packed(const AttributeFacts& attribute) {
  const bool binary_or_packed = attribute.type == type_binary || attribute.type == type_packed ||
                                attribute.type == type_native_binary;
  // The type is compared as a whole, but the sign is one bit among the flags and has to be masked
  // out.
  return binary_or_packed && (attribute.flags & flag_signed) != 0;
}

// The lines of the key table of ISAM-FILE: "k_ISAM_FILE->..." for the
// primary key, "(k_ISAM_FILE + N)->..." for key N.
std::optional<std::size_t> key_index(std::string_view line) {
  if (line.starts_with("k_ISAM_FILE->")) return 0;
  if (line.starts_with("(k_ISAM_FILE + ")) {
    // Position 15 is just after "+ ", so "(k_ISAM_FILE + 2)->" gives 2. The primary key's lines
    // carry no number and are taken as index 0 above.
    if (const auto index = number_at(line, 15)) return *index;
  }
  return std::nullopt;
}

// Single-quotes `word` for the shell.
std::string quoted(std::string_view word) {
  std::string text = "'";
  // A single quote cannot be escaped inside single quotes, so each one closes the text, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

}  // namespace

std::optional<CompiledLayout> read_compiled_layout(std::string_view program,
                                                   std::string_view headers) {
  std::map<std::string, FieldFacts> fields;
  std::map<std::string, AttributeFacts> attributes;
  read_storage(headers, fields, attributes);

  CompiledLayout layout;
  const auto key_count = number_after(program, "cob_file_malloc (&h_ISAM_FILE, &k_ISAM_FILE, ");
  const auto record_min = number_after(program, "h_ISAM_FILE->record_min = ");
  const auto record_max = number_after(program, "h_ISAM_FILE->record_max = ");
  const auto text_min = number_after(program, "h_SEQ_FILE->record_min = ");
  const auto text_max = number_after(program, "h_SEQ_FILE->record_max = ");
  // The count sizes the vectors below, so it is bounded before use; a count of 0 would mean no
  // primary key. A missing record length also empties the result, since a default of 0 would pass
  // for a real length.
  if (!key_count || *key_count == 0 || *key_count > 256 || !record_min || !record_max ||
      !text_min || !text_max) {
    return std::nullopt;
  }
  layout.record_min = *record_min;
  layout.record_max = *record_max;
  layout.text_record_min = *text_min;
  layout.text_record_max = *text_max;
  layout.keys.resize(*key_count);
  std::string record_base;
  for (const auto& [id, field] : fields) {
    // The storage of this record is what the parts of split keys are measured against. If the
    // record is not seen, first_record stays 0 and no split key gets a place.
    if (field.name == "ISAM-RECORD") {
      layout.first_record = field.size;
      record_base = field.base;
    }
  }
  // Each key's field, and the parts of a split key, which replace it.
  std::vector<std::vector<std::string>> parts(*key_count);
  std::vector<std::string> key_fields(*key_count);
  std::vector<std::optional<unsigned long>> key_offsets(*key_count);

  std::size_t start = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    if (end == std::string_view::npos) end = program.size();
    std::string_view line = program.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    const auto index = key_index(line);
    // Lines outside the key table are passed over, as is an index beyond the count, for which the
    // vectors have no element.
    if (!index || *index >= *key_count) continue;
    CompiledKey& key = layout.keys[*index];
    const auto arrow = line.find("->");
    const std::string_view member = line.substr(arrow + 2);
    if (member.starts_with("field = &")) {
      key_fields[*index] = std::string(word_at(member, 9));
    } else if (member.starts_with("component[")) {
      const auto field = member.find("= &");
      if (field != std::string_view::npos) {
        // Parts are kept in the order their lines appear, and the key's place follows that order.
        parts[*index].push_back(std::string(word_at(member, field + 3)));
      }
    } else if (member.starts_with("tf_duplicates = ")) {
      key.duplicates = number_at(member, 16).value_or(0) != 0;
    } else if (member.starts_with("tf_suppress = ")) {
      key.suppressed = number_at(member, 14).value_or(0) != 0;
    } else if (member.starts_with("offset = ")) {
      key_offsets[*index] = number_at(member, 9);
    }
  }

  for (std::size_t index = 0; index < layout.keys.size(); ++index) {
    CompiledKey& key = layout.keys[index];
    const auto field = fields.find(key_fields[index]);
    // Without its field a key has no name or length, so the whole layout is given up rather than
    // returned with a gap.
    if (field == fields.end()) return std::nullopt;
    key.name = field->second.name;
    const bool split = !parts[index].empty();
    // A key of one item becomes a list of one part, so that the loop below sums lengths and tests
    // signs the same way for both kinds.
    if (!split) parts[index].push_back(key_fields[index]);
    bool placed = split || key_offsets[index].has_value();
    for (const std::string& part_id : parts[index]) {
      const auto part = fields.find(part_id);
      if (part == fields.end()) return std::nullopt;
      key.length += part->second.size;
      // A key of one item lies where the key table says; each part of a
      // split key where its item lies in the record.
      if (!split) {
        if (key_offsets[index]) key.place.push_back({*key_offsets[index], part->second.size});
      } else if (part->second.offset && !record_base.empty() && part->second.base == record_base) {
        key.place.push_back({*part->second.offset, part->second.size});
      } else {
        // The loop goes on after this, because the length and the sign test still need the
        // remaining parts.
        placed = false;
      }
      const auto attribute = attributes.find(part->second.attribute);
      if (attribute != attributes.end() && is_signed_binary_or_packed(attribute->second)) {
        // One such part is enough to mark the whole key.
        key.bytes_not_in_numeric_order = true;
      }
    }
    // A place with a part missing would describe a different key, so it is all the parts or none.
    if (!placed) key.place.clear();
  }
  return layout;
}

std::optional<CompiledLayout> compile_layout(Platform& platform, std::string_view compiler,
                                             bool free_format, const std::string& source) {
  const std::string directory = platform.make_temporary_directory();
  if (directory.empty()) return std::nullopt;
  const std::string program = directory + "/layout.c";
  const std::string command = std::string(compiler) + " -C" + (free_format ? " -F" : "") + " -o " +
                              quoted(program) + " " + quoted(source);
  std::optional<CompiledLayout> layout;
  if (platform.run_quietly(command) == 0) {
    std::string texts[3];
    const std::string paths[3] = {program, program + ".h", program + ".l.h"};
    // A file that does not open leaves the layout empty instead of one read from part of the text.
    // The loop is left by break, not by return, so that the directory below is still removed.
    bool read_all = true;
    for (int file = 0; file < 3; ++file) {
      int error = 0;
      auto input = platform.open_input(paths[file], error);
      if (!input) {
        read_all = false;
        break;
      }
      char buffer[65536];
      long count = 0;
      while ((count = input->read(buffer)) > 0) {
        texts[file].append(buffer, static_cast<std::size_t>(count));
      }
      input->close();
    }
    if (read_all) layout = read_compiled_layout(texts[0], texts[1] + texts[2]);
  }
  // The texts are in memory by now, so the directory can go whether the compiler failed, a file
  // was missing or the layout was read.
  platform.remove_temporary_directory(directory);
  return layout;
}

}  // namespace kestril
