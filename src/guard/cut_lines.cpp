#include "guard/cut_lines.hpp"

#include <cstring>

namespace kestril {
namespace {

// The carriage returns among `bytes`, which the runtime drops from a line.
std::size_t carriage_returns(std::string_view bytes) {
  std::size_t count = 0;
  for (const char *next = bytes.data(), *end = bytes.data() + bytes.size();
       (next = static_cast<const char*>(std::memchr(next, '\r', end - next))) != nullptr;
       ++next) {
    ++count;
  }
  return count;
}

}  // namespace

void CutLineScan::scan(std::string_view bytes) {
  if (found) return;
  std::size_t at = 0;
  if (!nul_escapes) {
    // No escapes: the line feeds are found with memchr, and a line is read
    // byte by byte only where it is longer than the record.
    while (at < bytes.size()) {
      const void* feed = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
      const std::size_t end =
          feed == nullptr ? bytes.size()
                          : static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data());
      if (line_length + (end - at) <= record_length) {
        line_length += end - at - carriage_returns(bytes.substr(at, end - at));
      } else {
        for (std::size_t next = at; next < end; ++next) {
          const char byte = bytes[next];
          if (byte == '\r') continue;
          if (line_length >= record_length && byte != ' ') {
            found = CutLine{line, offset + static_cast<std::int64_t>(next)};
            return;
          }
          ++line_length;
        }
      }
      if (feed == nullptr) break;
      ++line;
      line_length = 0;
      at = end + 1;
    }
    offset += static_cast<std::int64_t>(bytes.size());
    return;
  }
  for (; at < bytes.size(); ++at) {
    const char byte = bytes[at];
    if (escaped) {
      escaped = false;
    } else if (byte == '\0') {
      escaped = true;
      continue;
    } else if (byte == '\r') {
      continue;
    } else if (byte == '\n') {
      ++line;
      line_length = 0;
      continue;
    }
    if (line_length >= record_length && byte != ' ') {
      found = CutLine{line, offset + static_cast<std::int64_t>(at)};
      return;
    }
    ++line_length;
  }
  offset += static_cast<std::int64_t>(bytes.size());
}

}  // namespace kestril
