// Which usage of a record layout line declares binary or packed data.
#pragma once

#include <optional>
#include <string_view>

namespace kestril {

// The usage word that makes a record layout line declare binary or packed
// data (COMP, COMP-3, BINARY, PACKED-DECIMAL, POINTER, INDEX, ...), if any.
// Comments and quoted literals are not looked at; `indicator_column` says
// whether column 7 marks comment lines ("*" or "/").
std::optional<std::string_view> binary_usage_in(std::string_view line,
                                                bool indicator_column = true);

}  // namespace kestril
