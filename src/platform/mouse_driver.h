// A mouse driver with the common interface (INT 33h), functions 0, 3, 7, 8, 0Fh.
// The position is kept in the driver's units, clamped to the ranges set with
// functions 7 and 8; motion arrives in mickeys and moves the position by
// mickeys × 8 / ratio units (function 0Fh sets mickeys per 8 units).
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint8_t kLeftButton = 0x01;
inline constexpr std::uint8_t kRightButton = 0x02;
inline constexpr std::uint8_t kMiddleButton = 0x04;

struct MouseState {
  std::uint16_t buttons;
  std::uint16_t x;
  std::uint16_t y;
};

struct MouseRange {
  std::int16_t minimum;
  std::int16_t maximum;
};

// How the program above takes a button held down (input/clicks.h). Runs
// recorded before the repeat delay existed replay with the old way, so the
// choice is made at power-on and kept with the driver, which survives every
// reset of the program's own state.
enum class HeldButtons : std::uint8_t {
  EveryPass,  // each pass of the wait for input that finds it down is a click
  Repeat,     // a click at the press; after a delay, one a frame
};

// INT 33h AX=0000h: reset and detect; -1 (FFFFh) when a driver is installed, 0
// otherwise. A reset puts the pointer in the middle of the default ranges.
std::int16_t MouseReset();
// INT 33h AX=0003h: buttons and position.
MouseState MouseGetState();
// INT 33h AX=0007h and AX=0008h: the ranges (minimum and maximum swap when given
// the wrong way round); the position is clamped into them at once.
void MouseSetHorizontalRange(std::int16_t minimum, std::int16_t maximum);
void MouseSetVerticalRange(std::int16_t minimum, std::int16_t maximum);
// INT 33h AX=000Fh: mickeys per 8 units; 0 is taken as 1.
void MouseSetRatio(std::uint16_t horizontal, std::uint16_t vertical);

MouseRange MouseHorizontalRange();
MouseRange MouseVerticalRange();

// Host side.
// Cold start, with or without a driver.
void InstallMouseDriver(bool present, HeldButtons heldButtons = HeldButtons::Repeat);
bool MouseDriverInstalled();
HeldButtons MouseHeldButtons();
void NotifyMouseMotion(std::int32_t mickeysX, std::int32_t mickeysY);
void NotifyMousePosition(std::int32_t x, std::int32_t y);  // driver units, clamped
void NotifyMouseButtons(std::uint8_t mask);
// How many times the program has read the buttons and position (function 3)
// since the driver was installed: by it a host knows that what it gave was read.
std::uint64_t MouseStateReads();

}  // namespace platform
