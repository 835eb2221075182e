// A tap on the input the host gives the PC: every key, pointer move and button
// change as the keyboard and the mouse driver received it, and the printer's
// answer to each line written (taken or off line). A recorder sets it;
// nobody else needs it. The devices report through it after they took the input,
// so a pointer move reads as the clamped position the driver keeps, and a call
// that changed nothing is not reported.
#pragma once

#include <cstdint>

namespace platform {

struct ReceivedInput {
  enum class Kind { Key, Pointer, Buttons, Printer };
  Kind kind = Kind::Key;
  std::uint16_t scanCode = 0;  // Key: set-1 make code, 0xE0nn for E0-prefixed keys
  bool pressed = false;        // Key
  std::uint16_t x = 0;         // Pointer: driver units
  std::uint16_t y = 0;
  std::uint8_t buttons = 0;  // Buttons: the mask now
  bool delivered = false;    // Printer: the host took the line
};

using InputTap = void (*)(const ReceivedInput& input);

// Sets the tap, or takes it away with nullptr. It survives a power-on.
void SetInputTap(InputTap tap);

// The devices' side.
void TapInput(const ReceivedInput& input);

}  // namespace platform
