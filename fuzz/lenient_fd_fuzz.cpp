// Fuzzes the lenient reading of the FD copylib with the input as that
// copylib: no crash, no hang, every written line inside its columns, and no
// source that breaks the template around it (fuzz/lenient_run.hpp).

#include <cstddef>
#include <cstdint>

#include "fuzz/lenient_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestril::fuzzing::lenient_run(data, size, "FD");
  return 0;
}
