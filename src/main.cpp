/*
 * Passes the arguments after the program name to run_kestril() and returns its result as exit
 * status.
 */
#include <string>
#include <vector>

#include "driver.hpp"
#include "run/system_platform.hpp"

int main(int argc, char** argv) {
  kestril::SystemPlatform platform;
  return kestril::run_kestril(platform, std::vector<std::string>(argv + 1, argv + argc));
}
