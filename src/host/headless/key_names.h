// The keys a script can press, as the set-1 scan codes the keyboard sends: a key
// by name ("Esc", "F5", "Shift-A", "Ctrl-Break") or a character to type on a
// US-layout keyboard.
#pragma once

#include <cstdint>
#include <optional>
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

// The keys that type a printable ASCII character (20h-7Eh) or a tab.
std::optional<KeyStroke> KeyStrokeForCharacter(char character);

}  // namespace host
