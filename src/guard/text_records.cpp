/*
 * Stops a DUMP, LOAD or APPEND before it runs when records would not pass through a text file
 * unchanged. For a DUMP the indexed file is searched for line feeds and carriage returns. For a
 * LOAD or APPEND the kind of the input is checked first, then the text is read once, each block
 * going to a CarriageReturnScan and, when the record length is known, a CutLineScan, and the
 * earlier of their faults is reported. Both directions depend on the COB_LS_NULLS setting, which
 * decides whether a NUL is data or an escape.
 */
#include "guard/text_records.hpp"

#include <strings.h>

#include <array>
#include <cstring>
#include <vector>

#include "guard/cut_lines.hpp"
#include "guard/data_paths.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

// "a line feed", "a carriage return", or both.
std::string bytes_named(std::string_view bytes) {
  std::string named;
  // Any byte but a line feed is named a carriage return, so callers pass only these two.
  for (const char byte : bytes) {
    if (!named.empty()) named += " and ";
    named += byte == '\n' ? "a line feed (x\"0A\")" : "a carriage return (x\"0D\")";
  }
  return named;
}

}  // namespace

bool runtime_escapes_with_nul(Environment& environment) {
  const auto value = environment.get_environment("COB_LS_NULLS");
  if (!value) return false;
  const char* text = value->c_str();
  // Among single digits only 1 turns the setting on. A longer number such as 10 goes on to the
  // words, matches none and counts as off, as does a word with a space around it.
  if (value->size() == 1 && *text >= '0' && *text <= '9') return *text == '1';
  for (const char* word : {"true", "t", "on", "yes", "y"}) {
    if (::strcasecmp(text, word) == 0) return true;
  }
  return false;
}

std::string hex_literal(std::string_view bytes) {
  constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string literal = "x\"";
  for (const char byte : bytes) {
    // Where char is signed, xFF would be -1 and its shift a negative index. As unsigned, x0A gives
    // the digits 0 and A.
    const auto value = static_cast<unsigned char>(byte);
    literal += digits[value >> 4];
    literal += digits[value & 0x0F];
  }
  return literal + "\"";
}

std::string first_record_named(const RecordsHolding& found, const std::string& isam_path) {
  return "record " + std::to_string(found.first_number) + " of " + isam_path +
         " (in key order; primary key " + hex_literal(found.first_key) + ")";
}

void refuse_records_text_cannot_carry(const RunArguments& args, const DataFiles& data,
                                      Platform& platform) {
  if (runtime_escapes_with_nul(platform)) return;
  const std::string isam_path = indexed_file_name(args, data);
  const std::string text_path = text_file_name(args, data);
  if (isam_path.empty() || text_path.empty()) return;
  const auto found = platform.find_indexed_records_holding(isam_path, "\n\r");
  // No result means the indexed file could not be searched. The DUMP is then let through, just as
  // when no record holds such a byte.
  if (!found || found->records == 0) return;
  std::string line = "DUMP not run: " + first_record_named(*found, isam_path) + " holds " +
                     bytes_named(found->first_bytes);
  if (found->records > 1) {
    // The first record is already named, so only the others are counted here: 2 found gives "1
    // more record holds".
    const std::int64_t more = found->records - 1;
    line += ", and " + std::to_string(more) +
            (more == 1 ? " more record holds" : " more records hold") + " such bytes";
  }
  line +=
      ". A text file cannot carry them back (a binary or packed field): a line feed would "
      "end the record's line, a carriage return would be dropped on LOAD. Use "
      "--format=fixed, or set COB_LS_NULLS=TRUE for this DUMP and for the LOAD that reads "
      "it back; " +
      text_path + " was not written";
  report_stop(platform, line, record_not_text_status);
}

// A carriage return is judged by the byte after it, so one that ends a block waits in held, with
// its line in held_line. During a block, offset stays at the block's first byte, and offset plus
// an index is the place in the file. A find returns at once without advancing offset, so no
// further block may be given after it.
void CarriageReturnScan::scan(std::string_view bytes) {
  std::size_t at = 0;
  // An empty block tells nothing about the next byte and leaves the carriage return waiting.
  if (held && !bytes.empty()) {
    // A carriage return ends a line only with the line feed right after it.
    if (bytes.front() != '\n') {
      found = LoneCarriageReturn{held_line, *held};
      return;
    }
    // The line feed is not consumed here: at stays 0, so the search below still counts it as a
    // line end.
    held.reset();
  }
  if (!nul_escapes) {
    // No escapes: only the carriage returns need a look, found with memchr,
    // and the line feeds before them counted.
    const auto line_feeds = [&bytes](std::size_t from, std::size_t to) {
      std::int64_t count = 0;
      for (const char *next = bytes.data() + from, *end = bytes.data() + to;
           (next = static_cast<const char*>(std::memchr(next, '\n', end - next))) != nullptr;
           ++next) {
        ++count;
      }
      return count;
    };
    while (at < bytes.size()) {
      const void* return_at = std::memchr(bytes.data() + at, '\r', bytes.size() - at);
      if (return_at == nullptr) {
        line += line_feeds(at, bytes.size());
        break;
      }
      const auto cr = static_cast<std::size_t>(static_cast<const char*>(return_at) - bytes.data());
      line += line_feeds(at, cr);
      // The byte that decides is in the next block, or there is none and finish() decides.
      if (cr + 1 == bytes.size()) {
        held = offset + static_cast<std::int64_t>(cr);
        held_line = line;
      } else if (bytes[cr + 1] != '\n') {
        found = LoneCarriageReturn{line, offset + static_cast<std::int64_t>(cr)};
        return;
      }
      at = cr + 1;
    }
    offset += static_cast<std::int64_t>(bytes.size());
    return;
  }
  // With escapes on, whether a byte is data depends on the one before it, so the block is walked
  // byte by byte. An escaped NUL is data too and does not escape the byte after it.
  for (; at < bytes.size(); ++at) {
    const char byte = bytes[at];
    if (held) {
      if (byte != '\n') {
        found = LoneCarriageReturn{held_line, *held};
        return;
      }
      held.reset();
    }
    if (escaped) {
      escaped = false;
      // The cast keeps bytes from x80 up from looking negative, and so below a space. The offset
      // reported is that of the NUL, one byte back, which may lie in the block before: with offset
      // 3 and at 0 it is 2.
      if (static_cast<unsigned char>(byte) >= 0x20) {
        found = LoneCarriageReturn{line, offset + static_cast<std::int64_t>(at) - 1, true};
        return;
      }
      // An escaped line feed is part of the record, so line is not advanced, and an escaped
      // carriage return is not held.
      continue;
    }
    if (byte == '\n') {
      ++line;
    } else if (byte == '\r') {
      held = offset + static_cast<std::int64_t>(at);
      held_line = line;
    } else if (byte == '\0') {
      escaped = true;
    }
  }
  offset += static_cast<std::int64_t>(bytes.size());
}

void CarriageReturnScan::finish() {
  // A find made from a held carriage return leaves held set, so an existing find must not be
  // replaced.
  if (held && !found) found = LoneCarriageReturn{held_line, *held};
  held.reset();
}

void refuse_piped_text_file(const RunArguments& args, const DataFiles& data, Files& files,
                            Console& console, const std::string& text_path) {
  const FileKind kind = files.file_kind(text_path, true);
  const std::string mode(run_mode_word(args.mode));
  // The runtime reads a directory as an empty file: a LOAD would replace
  // the indexed file with no records and end with 0.
  if (kind == FileKind::directory) {
    report_stop(console,
                mode + " not run: " + text_path +
                    " is a directory, not a text file: the runtime would read it as a file "
                    "without records. Name the text file to load; nothing was run, and " +
                    indexed_file_name(args, data) + " was not touched",
                text_file_refused_status);
  }
  if (kind != FileKind::fifo && kind != FileKind::socket) return;
  report_stop(console,
              mode + " not run: " + text_path + " is a " +
                  (kind == FileKind::fifo ? "pipe" : "socket") +
                  ", not a regular file: its records are checked before the run (a carriage "
                  "return inside a line, a record cut short), which a pipe cannot be read for "
                  "twice. Write it to a file first and load that; nothing was run, and " +
                  indexed_file_name(args, data) + " was not touched",
              text_file_refused_status);
}

void refuse_lines_the_runtime_would_change(const RunArguments& args, const DataFiles& data,
                                           Platform& platform,
                                           std::optional<std::size_t> record_length) {
  const std::string text_path = text_file_name(args, data);
  if (text_path.empty()) return;
  // This comes before anything below opens the file, since bytes read from a pipe would be gone
  // for the program.
  refuse_piped_text_file(args, data, platform, platform, text_path);
  const std::string mode(run_mode_word(args.mode));
  // An indexed file named first, in DUMP's order, would be read as lines of
  // its pages' bytes.
  if (platform.is_indexed_file(text_path)) {
    report_stop(platform,
                mode + " not run: " + text_path + " is an indexed file, not a text file: a " +
                    mode +
                    " reads the text file named first into the indexed file named second. Give "
                    "them in that order; nothing was run, and " +
                    indexed_file_name(args, data) + " was not touched",
                text_file_refused_status);
  }
  // A device would lose what is read ahead of the program.
  if (!platform.file_size(text_path)) return;
  int error = 0;
  const auto file = platform.open_input(text_path, error);
  if (!file) return;  // the runtime says why it cannot open it
  const bool nul_escapes = runtime_escapes_with_nul(platform);
  CarriageReturnScan returns;
  returns.nul_escapes = nul_escapes;
  // Without the compiler's record length (the source does not compile) no
  // line is held against it: the command then fails on its own.
  CutLineScan cuts(record_length.value_or(0), nul_escapes);
  std::vector<char> block(256 * 1024);
  for (;;) {
    const long count = file->read(block);
    if (count <= 0) break;
    const std::string_view bytes(block.data(), static_cast<std::size_t>(count));
    returns.scan(bytes);
    if (record_length) cuts.scan(bytes);
    // Both scans have seen this block when the loop stops, so if it holds a fault of each kind,
    // both are known and their offsets can be compared.
    if (returns.found || cuts.found) break;
  }
  file->close();
  returns.finish();
  // The first of them in the file is named.
  if (cuts.found && (!returns.found || cuts.found->offset < returns.found->offset)) {
    report_stop(platform,
                mode + " not run: " + text_path + " line " + std::to_string(cuts.found->line) +
                    " is longer than the record layout's first record (" +
                    std::to_string(*record_length) +
                    " bytes), which each line is loaded as: the bytes after it would be lost, "
                    "and they are not all spaces (the first such byte at byte offset " +
                    std::to_string(cuts.found->offset) +
                    "). Mend the line, or widen the layout's first record; nothing was run, and " +
                    indexed_file_name(args, data) + " was not touched",
                text_file_refused_status);
  }
  if (!returns.found) return;
  // This is set only with COB_LS_NULLS on, and the remedy is the reverse of the one below: here
  // the setting has to go, there it may be what is needed.
  if (returns.found->unescaped_nul) {
    report_stop(platform,
                mode + " not run: " + text_path + " line " + std::to_string(returns.found->line) +
                    " holds a NUL byte (x\"00\") at byte offset " +
                    std::to_string(returns.found->offset) +
                    " before a byte that COB_LS_NULLS never escapes: the file was written "
                    "without COB_LS_NULLS, and the runtime, reading it with the setting, would "
                    "drop the NUL and shift the rest of the record. Load it without "
                    "COB_LS_NULLS, as it was written; nothing was run, and " +
                    indexed_file_name(args, data) + " was not touched",
                text_file_refused_status);
  }
  report_stop(platform,
              mode + " not run: " + text_path + " line " + std::to_string(returns.found->line) +
                  " holds a carriage return (x\"0D\") at byte offset " +
                  std::to_string(returns.found->offset) +
                  " that does not end the line; the runtime would drop it and shift the rest "
                  "of the record. Mend the line; for records with binary or packed fields "
                  "use --format=fixed, or COB_LS_NULLS=TRUE where the file was written so; " +
                  "nothing was run, and " + indexed_file_name(args, data) + " was not touched",
              text_file_refused_status);
}

}  // namespace kestril
