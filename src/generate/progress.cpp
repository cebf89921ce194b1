/*
 * Turns counts and elapsed seconds into progress text, and wraps such text in the terminal codes
 * that draw or erase it. The text builders share the percentage and rate helpers; nothing here
 * prints or keeps state, so the caller passes running totals on every call.
 */
#include "generate/progress.hpp"

#include <algorithm>
#include <cstdio>

namespace kestril {
namespace {

// A byte count in the unit that keeps it short: "512 B", "3.4 KB", "1.2 MB".
std::string bytes_shown(double bytes) {
  const char* units[] = {"B", "KB", "MB", "GB", "TB"};
  int unit = 0;
  // Units step by 1000, so 1,200,000 is divided twice to give 1.2 MB; TB is the last unit however
  // large the value.
  while (bytes >= 1000 && unit < 4) {
    bytes /= 1000;
    ++unit;
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return shown;
}

int percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 100;
  // Integer division rounds down, so 999 of 1000 is 99 and a nonempty whole shows 100 only once it
  // is reached.
  return static_cast<int>(std::min<std::uint64_t>(100, part * 100 / whole));
}

double per_second(double amount, double seconds) { return seconds > 0 ? amount / seconds : 0; }

}  // namespace

std::string reading_progress(std::uint64_t position, std::uint64_t size, double seconds) {
  position = std::min(position, size);
  return "kestril: read " + bytes_shown(static_cast<double>(position)) + " of " +
         bytes_shown(static_cast<double>(size)) + " (" + std::to_string(percent(position, size)) +
         "%), " + bytes_shown(per_second(static_cast<double>(position), seconds)) + "/s";
}

std::string writing_progress(std::uint64_t records, std::optional<std::uint64_t> total,
                             double seconds) {
  std::string text = "kestril: " + std::to_string(records);
  if (total) {
    text += " of " + std::to_string(*total) + " records written (" +
            std::to_string(percent(records, *total)) + "%)";
  } else {
    text += " records written";
  }
  // The cast drops the fraction and needs a finite rate, which per_second ensures by giving 0 for
  // zero seconds.
  const auto rate = static_cast<std::uint64_t>(per_second(static_cast<double>(records), seconds));
  return text + ", " + std::to_string(rate) + " records/s";
}

std::string progress_line(const std::string& text) { return "\r" + text + "\x1b[K\r"; }

std::string cleared_progress_line() { return "\r\x1b[K"; }

}  // namespace kestril
