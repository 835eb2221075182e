// Host keys to the PC keyboard's set-1 scan codes, by physical position (US
// layout). The host names a key by its USB HID usage (keyboard page 07h), which is
// also the value of SDL's scancodes; the result is what NotifyKey takes: the make
// code, 0xE0nn for keys the keyboard sends with the E0 prefix, 0 for keys a PC
// keyboard has not.
#pragma once

#include <cstdint>

namespace host {

inline constexpr int kUsagePause = 0x48;

// The left Ctrl key, and Break: Pause with Ctrl held sends E0 46.
inline constexpr std::uint16_t kScanCtrl = 0x1D;
inline constexpr std::uint16_t kScanBreak = 0xE046;

// Pause is the one key whose code depends on Ctrl: with Ctrl held the keyboard
// sends Break (E0 46), which ends the program; alone it sends a sequence the
// BIOS keeps to itself, so it gives 0 here.
std::uint16_t Set1ScanCode(int usage, bool ctrlHeld);

}  // namespace host
