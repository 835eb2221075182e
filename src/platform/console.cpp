// The console: the 80x25 text screen the way DOS and the run-time library write
// to it, through the video BIOS's teletype rules.
//   cells   B800:0000, row-major, two bytes each: character, attribute
//   CR      cursor to column 0        LF   next row, scrolling at the bottom
//   BS      one column left (nothing erased; stops at column 0)
//   BEL     a beep: no cell, no cursor move
// Any other byte is stored in the normal colours and moves the cursor on,
// wrapping to the next row after column 79. The cells are written the same way
// in graphics mode, where they are simply not shown. Line feeds at the bottom
// row are counted and scrolled at once when a cell is next written, so a run
// of them costs one scroll, however long it is.
#include "platform/console.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/memory.h"

namespace platform {
namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kBlank = ' ';

struct ConsoleState {
  CursorPosition cursor{0, 0};
  bool cursorVisible = true;
  std::string transcript;
  std::uint64_t transcriptCut = 0;
  int pendingScroll = 0;  // rows the screen owes a scroll, at most kTextRows
  std::uint64_t rowsScrolled = 0;
};
ConsoleState State;

std::uint16_t CellOffset(int column, int row) {
  return static_cast<std::uint16_t>((row * kTextColumns + column) * 2);
}

void BlankRow(int row) {
  for (int column = 0; column < kTextColumns; ++column) {
    Byte(kTextSegment, CellOffset(column, row)) = kBlank;
    Byte(kTextSegment, CellOffset(column, row) + 1) = kNormalAttribute;
  }
}

void ScrollPending() {
  const int rows = State.pendingScroll;
  if (rows == 0) return;
  State.pendingScroll = 0;
  constexpr std::uint32_t kRowBytes = kTextColumns * 2;
  const std::span<std::uint8_t> screen = SegmentBytes(kTextSegment, 0, kRowBytes * kTextRows);
  std::copy(screen.begin() + rows * kRowBytes, screen.end(), screen.begin());
  for (int row = kTextRows - rows; row < kTextRows; ++row) BlankRow(row);
}

void LineFeed() {
  if (State.cursor.row + 1 < kTextRows) {
    ++State.cursor.row;
    return;
  }
  ++State.rowsScrolled;
  if (State.pendingScroll < kTextRows) ++State.pendingScroll;
}

void PutCharacter(std::uint8_t character) {
  switch (character) {
    case kCarriageReturn: State.cursor.column = 0; return;
    case kLineFeed: LineFeed(); return;
    case kBackspace:
      if (State.cursor.column > 0) --State.cursor.column;
      return;
    case kBell: return;
    default: break;
  }
  ScrollPending();
  const std::uint16_t offset = CellOffset(State.cursor.column, State.cursor.row);
  Byte(kTextSegment, offset) = character;
  Byte(kTextSegment, offset + 1) = kNormalAttribute;
  if (++State.cursor.column == kTextColumns) {
    State.cursor.column = 0;
    LineFeed();
  }
}

}  // namespace

void ResetConsole() { State = ConsoleState{}; }

void ConsoleClear() {
  State.pendingScroll = 0;
  for (int row = 0; row < kTextRows; ++row) BlankRow(row);
  State.cursor = {0, 0};
}

void ConsoleWrite(std::string_view text) {
  for (const char c : text) {
    const auto character = static_cast<std::uint8_t>(c);
    PutCharacter(character);
    // The transcript keeps LF alone as the line end; a CR only moves the cursor.
    if (character == kCarriageReturn) continue;
    if (State.transcript.size() < kTranscriptLimit) {
      State.transcript.push_back(c);
    } else {
      ++State.transcriptCut;
    }
  }
  ScrollPending();
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}

CursorPosition ConsoleCursor() { return State.cursor; }

void SetConsoleCursor(CursorPosition position) {
  // The BIOS takes any position; one off the screen is pulled back onto it here
  // so that the next character cannot land outside the text page.
  if (position.column >= kTextColumns) position.column = kTextColumns - 1;
  if (position.row >= kTextRows) position.row = kTextRows - 1;
  State.cursor = position;
}

void SetConsoleCursorVisible(bool visible) { State.cursorVisible = visible; }

bool ConsoleCursorVisible() { return State.cursorVisible; }

std::string_view ConsoleTranscript() { return State.transcript; }

std::uint64_t ConsoleTranscriptCut() { return State.transcriptCut; }

std::uint64_t ConsoleRowsScrolled() { return State.rowsScrolled; }

}  // namespace platform
