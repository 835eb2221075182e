// The console: the 80x25 colour text screen as the program's run-time library
// writes to it, cells of character and attribute at B800:0000, with a cursor.
// Text mode shows the cells; graphics mode hides them, but writing goes on: the
// cursor moves and the hidden window scrolls, and no pixel changes.
#pragma once

#include <cstddef>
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
// What was written to the console since start-up, line ends as LF: what the
// hosts show in their logs and the headless runner captures. It keeps the
// first kTranscriptLimit bytes, enough for every screen and message of a
// reading many times over; what comes after a flood fills it is counted, not
// kept, and the transcript only ever grows.
inline constexpr std::size_t kTranscriptLimit = 1 << 20;
std::string_view ConsoleTranscript();
// The bytes written after the transcript was full.
std::uint64_t ConsoleTranscriptCut();
// Rows the screen has scrolled up since start-up: the work a write did.
std::uint64_t ConsoleRowsScrolled();

// Cold start: cursor home, transcript emptied (the cells are memory's).
void ResetConsole();

}  // namespace platform
