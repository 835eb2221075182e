// The keys a script can press, as the set-1 scan codes the keyboard sends: a key
// by name ("Esc", "F5", "Shift-A", "Ctrl-Break") or a character to type on a
// US-layout keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct KeyEvent {
  std::uint16_t scanCode;  // set-1 make code, 0xE0nn for E0-prefixed keys
  bool pressed;
  bool operator==(const KeyEvent&) const = default;
};

// Press and release, with Shift or Ctrl held around the key where the name or
// the character asks for it.
using KeyStroke = std::vector<KeyEvent>;

// Names are matched without regard to case: a letter or digit, Esc, Enter,
// Space, Tab, Up, Down, Left, Right, PgUp, PgDn, Home, End, F1-F12, "Shift-"
// before any of these, and Ctrl-Break.
std::optional<KeyStroke> KeyStrokeForName(std::string_view name);
// Ctrl-Break's keys: how a host asks the program to end.
KeyStroke CtrlBreakStroke();

// One key for a record's "down" and "up": a plain key name (no "Shift-") or
// its set-1 make code in hexadecimal, "0x1D" or "0xE038" for any other key.
std::optional<std::uint16_t> ScanCodeForKey(std::string_view name);
// The name ScanCodeForKey takes back: the key's name where it has one (letters
// and digits in capitals), else its code in hexadecimal.
std::string KeyName(std::uint16_t scanCode);

// Lock states (the BIOS lock bits) as three letters, N/n, C/c, S/s for Num,
// Caps and Scroll Lock on/off ("ncS"), and back.
std::string LockLetters(std::uint8_t lockStates);
std::optional<std::uint8_t> LockStatesForLetters(std::string_view letters);

// The keys that type a printable ASCII character (20h-7Eh) or a tab.
std::optional<KeyStroke> KeyStrokeForCharacter(char character);

}  // namespace host
