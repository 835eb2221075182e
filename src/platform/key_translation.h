// Set-1 scan codes to BIOS keystrokes, US layout: the pure rule the BIOS keyboard
// applies to each key press under the Shift, Ctrl, Alt and lock states of the
// flag byte at 40h:17h.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Flag byte 40h:17h.
inline constexpr std::uint8_t kRightShiftBit = 0x01;
inline constexpr std::uint8_t kLeftShiftBit = 0x02;
inline constexpr std::uint8_t kCtrlBit = 0x04;
inline constexpr std::uint8_t kAltBit = 0x08;
inline constexpr std::uint8_t kScrollLockBit = 0x10;
inline constexpr std::uint8_t kNumLockBit = 0x20;
inline constexpr std::uint8_t kCapsLockBit = 0x40;

// A key as INT 16h AH=00h delivers it: the character, 0 for an extended key, and
// the BIOS scan code (for an extended key the code the program reads second).
struct Keystroke {
  std::uint8_t character;
  std::uint8_t scanCode;
};

// Scan codes of the cursor block as the program reads them second.
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;

// The keystroke a make code gives under `flags`, or nothing for keys that put no
// keystroke in the buffer (Shift, Ctrl, Alt, the lock keys, unknown codes).
// `scanCode` is a set-1 make code, 0xE0nn for the keys sent with the E0 prefix.
std::optional<Keystroke> TranslateKey(std::uint16_t scanCode, std::uint8_t flags);

}  // namespace platform
