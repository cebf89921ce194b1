/*
 * Gives the true record count in words once it reaches the limit of the program's own counter, and
 * reports nothing below that.
 */
#include "guard/true_count.hpp"

#include "run/stop.hpp"

namespace kestril {

std::optional<std::string> true_count_line(std::int64_t records, std::string_view copied,
                                           std::string_view path, std::int64_t limit) {
  if (records < limit) return std::nullopt;
  int digits = 0;
  // Counts the digits of the largest number the counter shows: a limit of 1000 gives 999, so 3.
  for (std::int64_t rest = limit - 1; rest > 0; rest /= 10) ++digits;
  return std::to_string(records) + " records " + std::string(copied) + " " + std::string(path) +
         ": the program's count above shows only its last " + std::to_string(digits) + " digits";
}

void report_true_count(Console& console, std::int64_t records, std::string_view copied,
                       std::string_view path) {
  if (const auto line = true_count_line(records, copied, path)) report(console, *line);
}

}  // namespace kestril
