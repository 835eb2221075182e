#include "input/lights.h"

#include "platform/bios_keyboard.h"
#include "platform/clock.h"

namespace input {

std::int16_t LightStep = -1;
std::uint16_t LastTick = 0;

void LightOn(std::uint8_t mask) {
  platform::KeyboardFlags() |= mask;
  platform::KeyboardStatus();  // the BIOS brings the lights in line with the flags
}

void LightOff(std::uint8_t mask) {
  platform::KeyboardFlags() &= static_cast<std::uint8_t>(~mask);
  platform::KeyboardStatus();
}

static_assert(platform::kStartOfDayMicros % kLightStepMicros == 0);

bool TickChanged() {
  constexpr std::uint64_t kMicrosPerHundredth = 10'000;
  const auto tick = static_cast<std::uint16_t>(platform::GetTime().hundredths /
                                               (kLightStepMicros / kMicrosPerHundredth));
  if (tick == LastTick) return false;
  LastTick = tick;
  return true;
}

void StepLights() {
  if (!TickChanged()) return;
  if (LightStep == 13) LightStep = -1;
  ++LightStep;
  const char* pattern = LightPatterns[static_cast<std::size_t>(LightStep)];
  constexpr std::array<std::uint8_t, 3> kOrder = {kNumLock, kCapsLock, kScrollLock};
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (pattern[i] == '1') {
      LightOn(kOrder[i]);
    } else {
      LightOff(kOrder[i]);
    }
  }
}

}  // namespace input
