// The mouse as the magazine sees it: found once at start-up, configured by the
// menu, and read as the pointer's top-left corner on the 320x200 screen.
//
// The driver works in its own units, 0..758 on both axes at one unit a mickey;
// the pointer position is the unit scaled onto 0..304 and 0..184, so a pointer
// of up to 16x16 pixels stays inside the screen.
#pragma once

#include <cstdint>

namespace input {

inline constexpr std::uint16_t kDriverRangeMax = 758;
inline constexpr std::uint16_t kPointerMaxX = 304;  // 320 - 16
inline constexpr std::uint16_t kPointerMaxY = 184;  // 200 - 16

// Shared mouse state, read by the menu, the reader and the picture view.
struct MouseView {
  bool Present = false;
  std::uint16_t X = 0;  // the top-left corner until the first poll
  std::uint16_t Y = 0;
  bool Clicked = false;
};
extern MouseView Mouse;

// Start-up state: no mouse found yet.
void ResetMouse();

void DetectMouse();
void ConfigureMouse();
void PollMouse();

// Driver units to the pointer's column or row: unit × span / 758, the fraction
// dropped.
constexpr std::uint16_t PointerFromDriver(std::uint16_t unit, std::uint16_t span) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(unit) * span / kDriverRangeMax);
}

}  // namespace input
