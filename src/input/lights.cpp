#include "input/lights.h"

#include "platform/bios_keyboard.h"
#include "platform/clock.h"

namespace input {

LightsState Lights;

void ResetLights() { Lights = LightsState{}; }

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
  if (tick == Lights.LastTick) return false;
  Lights.LastTick = tick;
  return true;
}

void StepLights() {
  if (!TickChanged()) return;
  if (Lights.Step == 13) Lights.Step = -1;
  ++Lights.Step;
  const char* pattern = LightPatterns[static_cast<std::size_t>(Lights.Step)];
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
