// The BIOS keyboard in miniature (INT 9 and INT 16h).
//   - Key presses arrive as set-1 scan codes through NotifyKey (the host side);
//     the keyboard interrupt keeps the Shift/Ctrl/Alt and lock bits of the flag
//     byte at 40h:17h and puts each keystroke into a 16-entry type-ahead buffer
//     (a full buffer drops the key, as the BIOS did with a beep).
//   - The lock bits are the emulated PC's own lock states. The lights follow them
//     when INT 16h AH=01h runs (and when a lock key is pressed).
//   - KeyPressed and ReadKey are the run-time library's: an extended key reads
//     as 0 and then, at the next read, as its scan code.
//   - Ctrl-Break ends the program with exit code 255 at the next keyboard call;
//     while another program runs, that program's runner takes it instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/key_translation.h"

namespace platform {

inline constexpr int kTypeAheadSize = 16;
inline constexpr std::uint16_t kKeyboardFlagsOffset = 0x17;

// The flag byte at 40h:17h, in emulated memory.
std::uint8_t& KeyboardFlags();

// Run-time library (CRT) side.
bool KeyPressed();       // a keystroke or the second half of an extended key waits
std::uint8_t ReadKey();  // waits for a key; 0 then the scan code for extended keys

// Whether a keystroke or the second half of an extended key waits, asked
// without polling: the host uses it to tell a program that is still taking
// keys typed ahead from one that waits for input.
bool KeystrokeWaiting();

// INT 16h AH=00h for a program the PC runs: the keystroke waiting, taken whole
// (character and scan code); none when none waits. A Ctrl-Break pending is left
// to the program's runner (TakeBreak).
std::optional<Keystroke> TakeKeystroke();
// INT 16h AH=01h for a program the PC runs: the keystroke waiting, not taken.
std::optional<Keystroke> PeekKeystroke();
// Ends the program (exit code 255) if Ctrl-Break was pressed: for loops that
// make no keyboard call of their own.
void CheckBreak();
// Whether Ctrl-Break was pressed since the last look, which it clears: the
// reader's break does not reach a program it runs, nor the program's the reader.
bool TakeBreak();

// INT 16h AH=01h, keystroke status: refreshes the lights from the flag byte and
// reports whether a keystroke waits, consuming nothing.
bool KeyboardStatus();

// The lock states the lights show now (Scroll 10h, Num 20h, Caps 40h).
std::uint8_t KeyboardLights();

// Every change of the lights with the microsecond it happened at, taken and
// cleared by the host.
struct LightChange {
  std::uint64_t micros;
  std::uint8_t lights;
};
std::vector<LightChange> TakeLightChanges();

// The number of INT 16h AH=01h calls since start-up.
std::uint64_t KeyboardStatusCalls();

// Host side: a key went down or up. Set-1 make code, 0xE0nn for E0-prefixed keys.
void NotifyKey(std::uint16_t scanCode, bool pressed);

// Cold start: empty buffer, flag byte `lockStates` (the host's lock keys).
void ResetKeyboard(std::uint8_t lockStates);

}  // namespace platform
