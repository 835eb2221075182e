// The script a headless run follows: one command a line.
//
//   wait MS            let the program run MS virtual milliseconds
//   sync               let the program run until it next waits for input
//   pause              let the program run until it next waits out a delay of its
//                      own (the title's or the closing picture's second on screen)
//   key NAME [NAME...] press and release keys (key_names.h), several in one instant
//   type TEXT          the keys for each character of the rest of the line
//   mouse X Y          move the pointer to screen pixel X, Y
//   click [BUTTON]     press a button (left unless named), release it once the
//                      program has looked
//   press BUTTON       left, right or middle
//   release BUTTON
//   shot NAME          capture the screen as NAME.png
//   printer online | offline | fail-after N
//
// Blank lines and lines whose first non-blank character is "#" are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/key_names.h"

namespace host {

enum class CommandKind { Wait, Sync, Pause, Keys, Mouse, Click, Press, Release, Shot, Printer };

enum class PrinterState { Online, Offline, FailAfter };

struct Command {
  CommandKind kind;
  int line;                        // in the script file, from 1
  std::vector<KeyStroke> strokes;  // Keys: one for "key", one a character for "type"
  std::uint32_t milliseconds = 0;  // Wait
  std::uint32_t x = 0, y = 0;      // Mouse: screen pixel
  std::uint8_t button = 0;         // Click, Press, Release: platform button mask
  std::string name;                // Shot
  PrinterState printer = PrinterState::Online;
  std::uint32_t writes = 0;        // Printer FailAfter: line writes that still succeed
};

struct Script {
  std::vector<Command> commands;
  std::string error;  // "line N: ..." for the first bad line; empty when all parsed
};

Script ParseScript(std::string_view text);

}  // namespace host
