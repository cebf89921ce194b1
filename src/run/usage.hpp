// The texts kestril shows about itself: the banner every run begins with,
// the usage text of `kestril --help` and the release line of `kestril --version`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestril {

inline constexpr std::string_view banner_line_1 = "KESTRIL Release 1.0 ";
inline constexpr std::string_view makers_notice =
    "Copies records between text files and indexed files.";

// The option, given before the run mode, that chooses the lenient reading.
inline constexpr std::string_view lenient_option = "--lenient";
// The option, given before the run mode, that names the text file's format:
// --format=text or --format=fixed.
inline constexpr std::string_view format_option = "--format=";

// The usage text: the arguments, the run modes, the environment variables
// read and set, the files written and the exit statuses. Ends with a line end.
std::string_view usage_text();

// The release line, the banner's first line without its trailing space,
// followed by a line end.
std::string_view version_text();

// The text asked for by the first argument: the usage text for "--help" or
// "-h", the release line for "--version". Only the first argument is looked
// at, and only these exact words count; anything else is a run (nullopt).
std::optional<std::string_view> information_requested(const std::vector<std::string>& arguments);

}  // namespace kestril
