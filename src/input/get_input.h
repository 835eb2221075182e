// The one place where the menu and the reader wait for the user: keys and mouse
// clicks merged into one stream of one-byte codes, while the pointer follows the
// mouse and the light chaser runs.
//
// Character codes and extended-key scan codes share the byte: 72 is Up and also
// "H", 80 is Down and also "P", 73 is PgUp and "I", 81 PgDn and "Q". Only a
// print request is told apart, by PrintRequested.
#pragma once

#include <array>
#include <cstdint>

#include "platform/key_translation.h"

namespace input {

using InputKey = std::uint8_t;

inline constexpr InputKey kKeyEsc = 27;
inline constexpr InputKey kKeySpace = 32;
inline constexpr InputKey kKeyUp = platform::kScanUp;      // also "H"
inline constexpr InputKey kKeyPgUp = platform::kScanPgUp;  // also "I"
inline constexpr InputKey kKeyDown = platform::kScanDown;  // also "P"
inline constexpr InputKey kKeyPgDn = platform::kScanPgDn;  // also "Q"
inline constexpr std::uint16_t kPointerSprite = 204;       // in FontBank

// What each pass of GetInput's wait looks at, in this order: the mouse (its
// buttons and position), then the keyboard. The hosts pace their input by it:
// what they give at one poll has been seen once a whole pass has followed.
enum class WaitLook { AtMouse, AtKeyboard };
inline constexpr auto kWaitPass = std::to_array({WaitLook::AtMouse, WaitLook::AtKeyboard});

struct InputState {
  // True after GetInput exactly when the input was a print request ("P", "p"
  // or a click on the print button); the reader clears it once it has printed.
  bool PrintRequested = false;
  // True when the last code returned was Esc: the next GetInput first waits
  // until every mouse button is up, so the press that closed a screen never
  // clicks on the next one.
  bool EscapeLatch = false;
  // Where the pointer is drawn.
  std::uint16_t PointerX = 0;
  std::uint16_t PointerY = 0;
};
extern InputState Input;

// Start-up state: nothing asked, no latch, the pointer at the top left.
void ResetInput();

// The clickable buttons of the reader's frame. A click at (x, y) hits a zone when
// X1 < x + 1 < X2 and Y1 < y + 1 < Y2, all unsigned; of several, the last wins.
struct HotZone {
  std::uint16_t X1, Y1, X2, Y2;
};
inline constexpr auto HotZones = std::to_array<HotZone>({
    //  X1    Y1   X2   Y2
    {1, 1, 2, 2},          // 1: never hit (the no-mouse position sits on it)
    {54, 168, 109, 199},   // 2: print
    {6, 168, 26, 199},     // 3: Up
    {27, 168, 48, 199},    // 4: Down
    {109, 168, 163, 199},  // 5: Esc
});
// A zone's number is its row in HotZones, counted from 1; 0 is no zone.
inline constexpr int kZonePrint = 2;
inline constexpr int kZoneUp = 3;
inline constexpr int kZoneDown = 4;
inline constexpr int kZoneEsc = 5;
static_assert(HotZones.size() == kZoneEsc);

// Reads and drops every key typed ahead, both halves of extended keys.
void FlushKeys();

InputKey GetInput();

}  // namespace input
