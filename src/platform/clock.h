// Time: everything comes from the host's monotonic microsecond clock.
#pragma once

#include <cstdint>

namespace platform {

// Microseconds since the emulated PC started.
std::uint64_t Microseconds();

struct TimeOfDay {
  std::uint8_t hour;
  std::uint8_t minute;
  std::uint8_t second;
  std::uint8_t hundredths;  // 0-99
};

// INT 21h AH=2Ch: the time of day. The emulated PC's day starts at a fixed hour
// (kStartOfDayMicros), so runs on the virtual clock are repeatable.
TimeOfDay GetTime();
inline constexpr std::uint64_t kStartOfDayMicros = 12ull * 3600 * 1000000;

// Waits `milliseconds` (the run-time library's Delay).
void Delay(std::uint16_t milliseconds);

}  // namespace platform
