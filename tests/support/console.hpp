// The console lines of a run, as kestril shows them.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace kestril::testing {

// The four banner lines every run begins with.
inline std::string banner() {
  return " \nKESTRIL Release 1.0 \n"
         "         Copies records between text files and indexed files.    \n \n";
}

// The three lines a run that went to its end finishes with.
inline std::string end_of_job() { return " \nKESTRIL - End of job\n \n"; }

// Message lines as an error stop shows them: framed by lines holding a space.
inline std::string framed(const std::vector<std::string>& lines) {
  std::string shown = " \n";
  for (const std::string& line : lines) shown += line + "\n";
  return shown + " \n";
}

// What a run whose first argument is no run mode shows after its banner.
inline std::string run_mode_error() {
  return framed({"Error: first parameter MUST be 'LOAD' 'DUMP' OR 'APPEND'"});
}

// `text` filled out with spaces to `width` characters, as a field shows it.
inline std::string padded(std::string text, std::size_t width = 80) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// True when standard error holds hints only: lines that begin "kestril: " or
// the try-help line, which change nothing of what standard output shows.
inline bool only_hints(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("kestril: ") && line != "Try 'kestril --help' for more information.") {
      return false;
    }
  }
  return true;
}

}  // namespace kestril::testing
