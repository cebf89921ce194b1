// Two-digit file status codes, as COBOL codes them, for the system's errors.
#pragma once

#include "run/text.hpp"

namespace kestril {

enum class OpenMode { input, output };

// "00" for no error; "35" for a file opened for input that does not exist;
// "37" for an open that the system does not permit; "34" for a full device;
// "30" for every other failure (a directory opened as a copylib among them).
Text<2> file_status_for(int error, OpenMode mode);

}  // namespace kestril
