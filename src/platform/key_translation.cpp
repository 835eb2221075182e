// Set-1 make codes to the keystrokes INT 16h AH=00h hands out, US layout. The
// flag byte decides: Alt over Ctrl over Shift; Caps Lock flips the case of
// letters only; Num Lock (flipped again by Shift) turns the keypad into digits.
// Keys the program reads as extended come as character 0 and a scan code; the
// grey cursor block (E0-prefixed) is always extended, as AH=00h reports it.
#include "platform/key_translation.h"

#include <array>

namespace platform {
namespace {

constexpr std::uint8_t kNone = 0xFF;  // no keystroke for this combination

struct MainKey {
  std::uint8_t plain;
  std::uint8_t shifted;  // 0: extended, the make code as scan code (Shift+Tab)
  std::uint8_t ctrl;     // kNone: none; 0: extended (Ctrl+2)
  std::uint8_t altScan;  // extended scan code under Alt; 0: none
};

// The typewriter block, indexed by make code 00h-39h. Letters take their case
// from Shift and Caps Lock and are marked by a lower-case `plain`.
constexpr auto kMainKeys = std::to_array<MainKey>({
    //  plain   shifted  ctrl   altScan      make code
    {kNone, kNone, kNone, 0},  // 00
    {27, 27, 27, 0},           // 01 Esc
    {'1', '!', kNone, 0x78},   // 02
    {'2', '@', 0, 0x79},       // 03
    {'3', '#', kNone, 0x7A},   // 04
    {'4', '$', kNone, 0x7B},   // 05
    {'5', '%', kNone, 0x7C},   // 06
    {'6', '^', 30, 0x7D},      // 07
    {'7', '&', kNone, 0x7E},   // 08
    {'8', '*', kNone, 0x7F},   // 09
    {'9', '(', kNone, 0x80},   // 0A
    {'0', ')', kNone, 0x81},   // 0B
    {'-', '_', 31, 0x82},      // 0C
    {'=', '+', kNone, 0x83},   // 0D
    {8, 8, 127, 0},            // 0E Backspace
    {9, 0, kNone, 0},          // 0F Tab
    {'q', 'Q', 17, 0x10},      // 10
    {'w', 'W', 23, 0x11},      // 11
    {'e', 'E', 5, 0x12},       // 12
    {'r', 'R', 18, 0x13},      // 13
    {'t', 'T', 20, 0x14},      // 14
    {'y', 'Y', 25, 0x15},      // 15
    {'u', 'U', 21, 0x16},      // 16
    {'i', 'I', 9, 0x17},       // 17
    {'o', 'O', 15, 0x18},      // 18
    {'p', 'P', 16, 0x19},      // 19
    {'[', '{', 27, 0},         // 1A
    {']', '}', 29, 0},         // 1B
    {13, 13, 10, 0},           // 1C Enter
    {kNone, kNone, kNone, 0},  // 1D Ctrl
    {'a', 'A', 1, 0x1E},       // 1E
    {'s', 'S', 19, 0x1F},      // 1F
    {'d', 'D', 4, 0x20},       // 20
    {'f', 'F', 6, 0x21},       // 21
    {'g', 'G', 7, 0x22},       // 22
    {'h', 'H', 8, 0x23},       // 23
    {'j', 'J', 10, 0x24},      // 24
    {'k', 'K', 11, 0x25},      // 25
    {'l', 'L', 12, 0x26},      // 26
    {';', ':', kNone, 0},      // 27
    {'\'', '"', kNone, 0},     // 28
    {'`', '~', kNone, 0},      // 29
    {kNone, kNone, kNone, 0},  // 2A left Shift
    {'\\', '|', 28, 0},        // 2B
    {'z', 'Z', 26, 0x2C},      // 2C
    {'x', 'X', 24, 0x2D},      // 2D
    {'c', 'C', 3, 0x2E},       // 2E
    {'v', 'V', 22, 0x2F},      // 2F
    {'b', 'B', 2, 0x30},       // 30
    {'n', 'N', 14, 0x31},      // 31
    {'m', 'M', 13, 0x32},      // 32
    {',', '<', kNone, 0},      // 33
    {'.', '>', kNone, 0},      // 34
    {'/', '?', kNone, 0},      // 35
    {kNone, kNone, kNone, 0},  // 36 right Shift
    {'*', '*', kNone, 0},      // 37 keypad *
    {kNone, kNone, kNone, 0},  // 38 Alt
    {' ', ' ', ' ', 0},        // 39 Space
});
static_assert(kMainKeys.size() == 0x3A);

struct FunctionKey {
  std::uint8_t make;
  std::uint8_t plain, shifted, ctrl, alt;  // extended scan codes
};

constexpr auto kFunctionKeys = std::to_array<FunctionKey>({
    // make  plain  shifted  ctrl  alt
    {0x3B, 0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x44, 0x5D, 0x67, 0x71},  // F10
    {0x57, 0x85, 0x87, 0x89, 0x8B},  // F11
    {0x58, 0x86, 0x88, 0x8A, 0x8C},  // F12
});
static_assert(kFunctionKeys.size() == 12);

struct KeypadKey {
  std::uint8_t character;
  bool numLocked;         // the character only under Num Lock (xor Shift)
  bool cursor;            // otherwise an extended key
  std::uint8_t ctrlScan;  // extended scan code under Ctrl; 0: none
};

// The numeric keypad, make codes 47h-53h; the grey cursor block sends the same
// codes after E0h.
constexpr std::uint8_t kFirstKeypadKey = 0x47;
constexpr auto kKeypadKeys = std::to_array<KeypadKey>({
    // character  numLocked  cursor  ctrlScan     make code
    {'7', true, true, 0x77},  // 47 Home
    {'8', true, true, 0},     // 48 Up
    {'9', true, true, 0x84},  // 49 PgUp
    {'-', false, false, 0},   // 4A grey -
    {'4', true, true, 0x73},  // 4B Left
    {'5', true, false, 0},    // 4C
    {'6', true, true, 0x74},  // 4D Right
    {'+', false, false, 0},   // 4E grey +
    {'1', true, true, 0x75},  // 4F End
    {'2', true, true, 0},     // 50 Down
    {'3', true, true, 0x76},  // 51 PgDn
    {'0', true, true, 0},     // 52 Ins
    {'.', true, true, 0},     // 53 Del
});
static_assert(kKeypadKeys.size() == 13);

constexpr std::uint8_t kEnterMake = 0x1C;
constexpr std::uint8_t kSlashMake = 0x35;

constexpr Keystroke Extended(std::uint8_t scan) { return {0, scan}; }

bool Shifted(std::uint8_t flags) { return (flags & (kLeftShiftBit | kRightShiftBit)) != 0; }

std::optional<Keystroke> TranslateMain(std::uint8_t make, std::uint8_t flags) {
  const MainKey& key = kMainKeys[make];
  if (key.plain == kNone) return std::nullopt;
  if (flags & kAltBit) {
    if (key.altScan == 0) return std::nullopt;
    return Extended(key.altScan);
  }
  if (flags & kCtrlBit) {
    if (key.ctrl == kNone) return std::nullopt;
    return Keystroke{key.ctrl, make};
  }
  const bool letter = key.plain >= 'a' && key.plain <= 'z';
  const bool upper = Shifted(flags) != (letter && (flags & kCapsLockBit) != 0);
  return Keystroke{upper ? key.shifted : key.plain, make};
}

std::optional<Keystroke> TranslateFunction(const FunctionKey& key, std::uint8_t flags) {
  if (flags & kAltBit) return Extended(key.alt);
  if (flags & kCtrlBit) return Extended(key.ctrl);
  return Extended(Shifted(flags) ? key.shifted : key.plain);
}

std::optional<Keystroke> TranslateCursor(const KeypadKey& key, std::uint8_t make,
                                         std::uint8_t flags) {
  if (!key.cursor) return std::nullopt;
  if (flags & kCtrlBit) {
    if (key.ctrlScan == 0) return std::nullopt;
    return Extended(key.ctrlScan);
  }
  return Extended(make);
}

std::optional<Keystroke> TranslateKeypad(std::uint8_t make, std::uint8_t flags) {
  const KeypadKey& key = kKeypadKeys[make - kFirstKeypadKey];
  // Alt with keypad digits composes a character code on real machines; nothing
  // here uses it, so the keypad gives nothing under Alt.
  if (flags & kAltBit) return std::nullopt;
  if (flags & kCtrlBit) return TranslateCursor(key, make, flags);
  const bool numbers = Shifted(flags) != ((flags & kNumLockBit) != 0);
  if (!key.numLocked || numbers) return Keystroke{key.character, make};
  return TranslateCursor(key, make, flags);
}

std::optional<Keystroke> TranslateGrey(std::uint8_t make, std::uint8_t flags) {
  if (flags & kAltBit) return std::nullopt;
  if (make == kEnterMake)
    return Keystroke{static_cast<std::uint8_t>(flags & kCtrlBit ? 10 : 13), make};
  if (make == kSlashMake) return Keystroke{'/', make};
  if (make >= kFirstKeypadKey && make < kFirstKeypadKey + kKeypadKeys.size()) {
    return TranslateCursor(kKeypadKeys[make - kFirstKeypadKey], make, flags);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> TranslateKey(std::uint16_t scanCode, std::uint8_t flags) {
  const auto make = static_cast<std::uint8_t>(scanCode);
  const std::uint16_t prefix = scanCode >> 8;
  if (prefix == 0xE0) return TranslateGrey(make, flags);
  if (prefix != 0) return std::nullopt;
  if (make < kMainKeys.size()) return TranslateMain(make, flags);
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.make == make) return TranslateFunction(key, flags);
  }
  if (make >= kFirstKeypadKey && make < kFirstKeypadKey + kKeypadKeys.size()) {
    return TranslateKeypad(make, flags);
  }
  return std::nullopt;
}

}  // namespace platform
