// The generated program counts records in seven digits: from 10,000,000 on
// its line shows only the count's last seven. The true count, which the
// checks know, then follows on standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run/run.hpp"

namespace kestril {

// The first count the program's seven-digit counter cannot show.
inline constexpr std::int64_t program_counter_limit = 10'000'000;

// The line that gives `records`, the true count of a run that `copied`
// ("loaded to", "written to") them to `path`, when the program's counter
// could not show it (`records` of `limit` or more); empty otherwise.
std::optional<std::string> true_count_line(std::int64_t records, std::string_view copied,
                                           std::string_view path,
                                           std::int64_t limit = program_counter_limit);

// Reports true_count_line() on standard error when there is one.
void report_true_count(Console& console, std::int64_t records, std::string_view copied,
                       std::string_view path);

}  // namespace kestril
