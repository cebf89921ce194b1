/*
 * Compares complete progress strings with expected ones, so that wording, units, rounding and the
 * zero-size and zero-time cases are pinned together.
 */
#include "generate/progress.hpp"

#include <gtest/gtest.h>

namespace kestril {
namespace {

TEST(Progress, ReadingShowsBytesPercentageAndRate) {
  struct Case {
    std::uint64_t position, size;
    double seconds;
    const char* shown;
  };
  // 600.0 KB/s comes from 1,200,000 bytes over 2 seconds, and the empty file counts as 100%
  // because percent treats a zero whole as finished.
  const Case cases[] = {
      {0, 0, 0, "kestril: read 0 B of 0 B (100%), 0 B/s"},
      {512, 2048, 1, "kestril: read 512 B of 2.0 KB (25%), 512 B/s"},
      {1'200'000, 4'800'000, 2, "kestril: read 1.2 MB of 4.8 MB (25%), 600.0 KB/s"},
      // The runtime reads ahead in blocks: a position past the end is the end.
      {5000, 4000, 1, "kestril: read 4.0 KB of 4.0 KB (100%), 4.0 KB/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reading_progress(c.position, c.size, c.seconds), c.shown);
  }
}

TEST(Progress, WritingShowsRecordsOutOfTheCountWhereKnown) {
  EXPECT_EQ(writing_progress(12000, 100000, 3),
            "kestril: 12000 of 100000 records written (12%), 4000 records/s");
  // Without a total the percentage is dropped, and zero seconds gives rate 0 instead of a division
  // by zero.
  EXPECT_EQ(writing_progress(12000, std::nullopt, 0),
            "kestril: 12000 records written, 0 records/s");
}

}  // namespace
}  // namespace kestril
