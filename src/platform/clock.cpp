// Time, all of it from the host's monotonic microsecond clock.
//   INT 21h AH=2Ch  time of day: the emulated day starts at kStartOfDayMicros
//   Delay(ms)       the run-time library's wait, a busy loop on the clock
#include "platform/clock.h"

#include "platform/host_seam.h"

namespace platform {

std::uint64_t Microseconds() { return host::Microseconds(); }

// INT 21h AH=2Ch: get system time
TimeOfDay GetTime() {
  constexpr std::uint64_t kMicrosPerDay = 24ull * 3600 * 1000000;
  const std::uint64_t hundredths = (kStartOfDayMicros + Microseconds()) % kMicrosPerDay / 10000;
  return {static_cast<std::uint8_t>(hundredths / 360000),
          static_cast<std::uint8_t>(hundredths / 6000 % 60),
          static_cast<std::uint8_t>(hundredths / 100 % 60),
          static_cast<std::uint8_t>(hundredths % 100)};
}

void Delay(std::uint16_t milliseconds) {
  const std::uint64_t target = Microseconds() + std::uint64_t{milliseconds} * 1000;
  while (Microseconds() < target) host::Idle(host::IdleReason::Delay, target);
}

}  // namespace platform
