// The generated program for --format=fixed: its text file is a record
// sequential file, records of the layout's length without line ends, and
// every record of it is copied.
#pragma once

#include <optional>
#include <string_view>

#include "generate/template.hpp"
#include "run/run.hpp"

namespace kestril {

// The text a fixed template line takes in this run's format: its own for
// --format=text; for --format=fixed, the text file's SELECT says
// ORGANIZATION IS SEQUENTIAL, and the LOAD's skip of a blank record (two
// lines) is left out (empty), since in a file of fixed records a record of
// spaces or of NUL bytes is a record like any other.
std::optional<std::string_view> text_in_format(const RunArguments& args, const TemplateLine& line);

}  // namespace kestril
