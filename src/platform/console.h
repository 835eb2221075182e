// The console: the 80x25 colour text screen as the program's run-time library
// writes to it, cells of character and attribute at B800:0000, with a cursor.
// Text mode shows the cells; graphics mode hides them, but writing goes on: the
// cursor moves and the hidden window scrolls, and no pixel changes.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr std::uint8_t kNormalAttribute = 0x07;  // light grey on black

struct CursorPosition {
  std::uint8_t column;
  std::uint8_t row;
};

void ConsoleClear();
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view text = {});
CursorPosition ConsoleCursor();
void SetConsoleCursor(CursorPosition position);

// INT 10h AH=01h: a cursor shape whose start line has bit 5 set hides it.
void SetConsoleCursorVisible(bool visible);
bool ConsoleCursorVisible();
// Everything written to the console since start-up, line ends as LF: what the
// hosts show in their logs and the headless runner captures.
std::string_view ConsoleTranscript();

// Cold start: cursor home, transcript emptied (the cells are memory's).
void ResetConsole();

}  // namespace platform
