// The keyboard light chaser: while the program waits for input, the three lock
// lights run a fixed 14-step pattern, one step per half second. The lock bits are
// the lock states themselves, so the chaser really switches Caps Lock and Num
// Lock on and off, and typed letters change case with it.
#pragma once

#include <array>
#include <cstdint>

namespace input {

inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;

// The chaser steps when the time of day crosses a half second.
inline constexpr std::uint64_t kLightStepMicros = 500'000;

// The first moment after `micros` of the PC's clock at which the chaser may
// step: the emulated day starts on a whole second (platform/clock.h).
constexpr std::uint64_t NextLightStep(std::uint64_t micros) {
  return (micros / kLightStepMicros + 1) * kLightStepMicros;
}

struct LightsState {
  // The pattern shown last: -1 before the first step, then 0..13.
  std::int16_t Step = -1;
  // The half-second tick (0 or 1) seen at the previous check.
  std::uint16_t LastTick = 0;
};
extern LightsState Lights;

// Start-up state: no step shown yet.
void ResetLights();

// Num Lock, Caps Lock, Scroll Lock; "1" on, anything else off.
inline constexpr auto LightPatterns = std::to_array<const char*>({
    "001",
    "011",
    "111",
    "110",
    "100",
    "100",
    "110",
    "111",
    "011",
    "001",
    "010",
    "100",
    "010",
    "001",
});
static_assert(LightPatterns.size() == 14);

void LightOn(std::uint8_t mask);
void LightOff(std::uint8_t mask);
bool TickChanged();
void StepLights();

}  // namespace input
