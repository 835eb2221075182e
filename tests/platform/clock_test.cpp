// Time of day and the millisecond wait, on the fake host's clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

using fake_host::Host;

struct TimeCase {
  std::uint64_t micros;
  int hour, minute, second, hundredths;
};

TEST(Clock, TimeOfDayCountsFromTheStartOfTheDay) {
  const std::vector<TimeCase> cases = {
      {0, 12, 0, 0, 0},
      {9'999, 12, 0, 0, 0},  // hundredths are whole, never rounded up
      {10'000, 12, 0, 0, 1},
      {3'723'456'789, 13, 2, 3, 45},
      {12ull * 3600 * 1'000'000 - 1, 23, 59, 59, 99},
      {12ull * 3600 * 1'000'000, 0, 0, 0, 0},  // midnight
  };
  for (const TimeCase& c : cases) {
    fake_host::Reset();
    Host.micros = c.micros;
    const TimeOfDay time = GetTime();
    EXPECT_EQ(time.hour, c.hour) << c.micros;
    EXPECT_EQ(time.minute, c.minute) << c.micros;
    EXPECT_EQ(time.second, c.second) << c.micros;
    EXPECT_EQ(time.hundredths, c.hundredths) << c.micros;
  }
}

TEST(Clock, DelayWaitsUntilTheClockReachesTheTarget) {
  fake_host::Reset();
  Host.micros = 1234;
  Delay(500);
  EXPECT_EQ(Microseconds(), 501'234u);
  Delay(0);
  EXPECT_EQ(Microseconds(), 501'234u);
}

}  // namespace
}  // namespace platform
