// The BIOS keyboard: the keyboard interrupt (INT 9) that turns key presses into
// keystrokes, the keyboard service (INT 16h) and the run-time library's two
// calls on top of it.
//   40h:17h  flag byte: bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt,
//            4 Scroll Lock, 5 Num Lock, 6 Caps Lock
//   buffer   16 keystrokes of (character, scan code); a key that finds it full is
//            dropped, where the BIOS beeped
//   lights   set from the lock bits when a lock key goes down and at every
//            INT 16h AH=01h
//   Ctrl-Break  empties the buffer; the library ends the program at its next
//            KeyPressed or ReadKey
#include "platform/bios_keyboard.h"

#include <array>
#include <limits>
#include <utility>

#include "platform/host_seam.h"
#include "platform/input_tap.h"
#include "platform/memory.h"
#include "platform/program.h"

namespace platform {
namespace {

constexpr std::uint8_t kLockBits = kScrollLockBit | kNumLockBit | kCapsLockBit;
constexpr std::uint16_t kExtendedPrefix = 0xE000;
constexpr std::uint16_t kBreakKey = 0x46;  // Scroll Lock's key; with Ctrl, Break

struct FlagKey {
  std::uint16_t scanCode;
  std::uint8_t bit;
};

constexpr auto kFlagKeys = std::to_array<FlagKey>({
    // scanCode               bit
    {0x2A, kLeftShiftBit},
    {0x36, kRightShiftBit},
    {0x1D, kCtrlBit},
    {kExtendedPrefix | 0x1D, kCtrlBit},  // right Ctrl
    {0x38, kAltBit},
    {kExtendedPrefix | 0x38, kAltBit},  // right Alt
});
static_assert(kFlagKeys.size() == 6);

constexpr auto kLockKeys = std::to_array<FlagKey>({
    // scanCode  bit
    {0x46, kScrollLockBit},
    {0x45, kNumLockBit},
    {0x3A, kCapsLockBit},
});
static_assert(kLockKeys.size() == 3);

struct KeyboardState {
  std::array<Keystroke, kTypeAheadSize> buffer{};
  int head = 0;
  int count = 0;
  std::uint8_t pendingScan = 0;  // the second half of an extended key the library holds
  bool secondHalfPending = false;
  bool breakPending = false;
  std::uint8_t lockKeysHeld = 0;  // a held lock key's typematic repeats toggle nothing
  std::uint8_t lights = 0;
  std::vector<LightChange> lightChanges;
  std::uint64_t statusCalls = 0;
};
KeyboardState State;

void SetLights(std::uint8_t lights) {
  if (lights == State.lights) return;
  State.lights = lights;
  State.lightChanges.push_back({host::Microseconds(), lights});
}

void Store(Keystroke keystroke) {
  if (State.count == kTypeAheadSize) return;
  State.buffer[(State.head + State.count) % kTypeAheadSize] = keystroke;
  ++State.count;
}

Keystroke Take() {
  const Keystroke keystroke = State.buffer[State.head];
  State.head = (State.head + 1) % kTypeAheadSize;
  --State.count;
  return keystroke;
}

bool IsBreak(std::uint16_t scanCode) {
  return (scanCode & 0xFF) == kBreakKey &&
         (scanCode == (kExtendedPrefix | kBreakKey) || (KeyboardFlags() & kCtrlBit) != 0);
}

void Break() {
  State.breakPending = true;
  State.count = 0;
  State.secondHalfPending = false;
}

}  // namespace

void CheckBreak() {
  if (State.breakPending) EndProgram(kCtrlBreakExitCode);
}

bool TakeBreak() { return std::exchange(State.breakPending, false); }

std::uint8_t& KeyboardFlags() { return Byte(kBiosDataSegment, kKeyboardFlagsOffset); }

// INT 9: a key went down or up
void NotifyKey(std::uint16_t scanCode, bool pressed) {
  TapInput({.kind = ReceivedInput::Kind::Key, .scanCode = scanCode, .pressed = pressed});
  for (const FlagKey& key : kFlagKeys) {
    if (key.scanCode != scanCode) continue;
    if (pressed) {
      KeyboardFlags() |= key.bit;
    } else {
      KeyboardFlags() &= static_cast<std::uint8_t>(~key.bit);
    }
    return;
  }
  if (pressed && IsBreak(scanCode)) {
    Break();
    return;
  }
  for (const FlagKey& key : kLockKeys) {
    if (key.scanCode != scanCode) continue;
    if (!pressed) {
      State.lockKeysHeld &= static_cast<std::uint8_t>(~key.bit);
    } else if ((State.lockKeysHeld & key.bit) == 0) {
      State.lockKeysHeld |= key.bit;
      KeyboardFlags() ^= key.bit;
      SetLights(KeyboardFlags() & kLockBits);
    }
    return;
  }
  if (!pressed) return;
  if (const auto keystroke = TranslateKey(scanCode, KeyboardFlags())) Store(*keystroke);
}

bool KeystrokeWaiting() { return State.secondHalfPending || State.count > 0; }

bool KeyPressed() {
  CheckBreak();
  if (KeystrokeWaiting()) return true;
  host::Idle(host::IdleReason::Input, std::numeric_limits<std::uint64_t>::max());
  CheckBreak();
  return KeystrokeWaiting();
}

std::uint8_t ReadKey() {
  for (;;) {
    CheckBreak();
    if (State.secondHalfPending) {
      State.secondHalfPending = false;
      return State.pendingScan;
    }
    if (State.count > 0) {
      const Keystroke keystroke = Take();
      if (keystroke.character == 0) {
        State.secondHalfPending = true;
        State.pendingScan = keystroke.scanCode;
      }
      return keystroke.character;
    }
    host::Idle(host::IdleReason::Input, std::numeric_limits<std::uint64_t>::max());
  }
}

// INT 16h AH=00h
std::optional<Keystroke> TakeKeystroke() {
  if (State.count == 0) return std::nullopt;
  return Take();
}

// INT 16h AH=01h
std::optional<Keystroke> PeekKeystroke() {
  SetLights(KeyboardFlags() & kLockBits);
  if (State.count == 0) return std::nullopt;
  return State.buffer[State.head];
}

// INT 16h AH=01h: keystroke status
bool KeyboardStatus() {
  ++State.statusCalls;
  SetLights(KeyboardFlags() & kLockBits);
  return State.count > 0;
}

std::uint8_t KeyboardLights() { return State.lights; }

std::vector<LightChange> TakeLightChanges() { return std::exchange(State.lightChanges, {}); }

std::uint64_t KeyboardStatusCalls() { return State.statusCalls; }

void ResetKeyboard(std::uint8_t lockStates) {
  State = KeyboardState{};
  KeyboardFlags() = lockStates & kLockBits;
  State.lights = KeyboardFlags();
}

}  // namespace platform
