// The clock a run keeps time by: the progress line's rates and the cadence
// at which a running command is watched. The program uses the system's
// steady clock (system_platform.hpp); a test puts a clock of its own in its place, that moves only
// when the test waits, so that rules of time are tested without sleeping.
#pragma once

#include <chrono>

namespace kestril {

class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  // The time now; it never goes back.
  virtual time_point now() = 0;
  // Waits for `how_long`.
  virtual void sleep_for(duration how_long) = 0;
};

}  // namespace kestril
