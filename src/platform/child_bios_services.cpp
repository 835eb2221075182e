// The BIOS services a child program gets: the video BIOS (INT 10h) over the
// PC's text screen and modes, the keyboard (INT 16h) over the same BIOS
// keyboard the reader reads, and the time of day (INT 1Ah).
#include <algorithm>

#include "platform/bios_keyboard.h"
#include "platform/child_program.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace platform {
namespace {

using cpu8086::AH;
using cpu8086::AL;
using cpu8086::AX;
using cpu8086::BH;
using cpu8086::BL;
using cpu8086::BX;
using cpu8086::CH;
using cpu8086::CL;
using cpu8086::Cpu;
using cpu8086::CX;
using cpu8086::DH;
using cpu8086::DL;
using cpu8086::DX;

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint16_t kHiddenCursor = 0x2000;  // bit 5 of the start line
constexpr std::uint8_t kVgaDisplayCode = 0x08;   // INT 10h AH=1Ah: colour VGA

std::uint16_t CellOffset(int column, int row) {
  return static_cast<std::uint16_t>((row * kTextColumns + column) * 2);
}

void SetMode(std::uint8_t mode) {
  // The VGA here has the colour text mode and 320x200x256; a program asking
  // for a text mode of another size or colour gets 80x25 colour text.
  if ((mode & 0x7F) == 0x13) {
    SetVideoMode(VideoMode::Graphics320x200);
  } else if ((mode & 0x7F) <= 3 || (mode & 0x7F) == 7) {
    SetVideoMode(VideoMode::Text80x25);
  }
}

// AH=06h/07h: scroll the window CH,CL-DH,DL up or down by AL rows (0 clears
// it), filling with blanks in attribute BH.
void ScrollWindow(Cpu& cpu, bool up) {
  const int top = std::min<int>(cpu.ByteRegister(CH), kTextRows - 1);
  const int left = std::min<int>(cpu.ByteRegister(CL), kTextColumns - 1);
  const int bottom = std::min<int>(cpu.ByteRegister(DH), kTextRows - 1);
  const int right = std::min<int>(cpu.ByteRegister(DL), kTextColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = cpu.ByteRegister(AL);
  if (lines == 0 || lines > height) lines = height;
  cpu.Charge(static_cast<std::uint64_t>(height) * (right - left + 1));
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int from = up ? row + lines : row - lines;
    const bool blank = i >= height - lines;
    for (int column = left; column <= right; ++column) {
      const std::uint16_t to = CellOffset(column, row);
      if (blank) {
        Byte(kTextSegment, to) = kBlank;
        Byte(kTextSegment, to + 1) = cpu.ByteRegister(BH);
      } else {
        SetWord(kTextSegment, to, Word(kTextSegment, CellOffset(column, from)));
      }
    }
  }
}

// AH=09h/0Ah: CX copies of AL at the cursor, with attribute BL or keeping the
// cells' own; the cursor stays. Cells past the screen's end are not written.
void WriteCells(Cpu& cpu, bool withAttribute) {
  const CursorPosition cursor = ConsoleCursor();
  const int first = cursor.row * kTextColumns + cursor.column;
  const int last = std::min(first + cpu.r.words[CX], kTextColumns * kTextRows);
  cpu.Charge(static_cast<std::uint64_t>(std::max(last - first, 0)));
  for (int cell = first; cell < last; ++cell) {
    const auto offset = static_cast<std::uint16_t>(cell * 2);
    Byte(kTextSegment, offset) = cpu.ByteRegister(AL);
    if (withAttribute) Byte(kTextSegment, offset + 1) = cpu.ByteRegister(BL);
  }
}

void PaletteService(Cpu& cpu) {
  switch (cpu.ByteRegister(AL)) {
    case 0x10:
      SetColourRegister(cpu.ByteRegister(BL), cpu.ByteRegister(DH), cpu.ByteRegister(CH),
                        cpu.ByteRegister(CL));
      break;
    case 0x12: {
      // ES:DX holds CX entries of three bytes; the table cannot leave its segment.
      const std::uint32_t length =
          std::min<std::uint32_t>(cpu.r.words[CX] * 3u, static_cast<std::uint32_t>(kPaletteBytes));
      Palette table{};
      for (std::uint32_t i = 0; i < length; ++i) {
        table[i] = cpu.ReadByte(cpu.r.segments[cpu8086::ES],
                                static_cast<std::uint16_t>(cpu.r.words[DX] + i));
      }
      SetColourBlock(cpu.r.words[BX], static_cast<std::uint16_t>(length / 3),
                     std::span(table).first(length));
      cpu.Charge(length);
      break;
    }
    default: break;
  }
}

}  // namespace

void SetReturnFlag(Cpu& cpu, std::uint16_t bit, bool on) {
  // The flags the IRET will restore lie above the return address.
  const auto at = static_cast<std::uint16_t>(cpu.r.words[cpu8086::SP] + 4);
  const std::uint16_t ss = cpu.r.segments[cpu8086::SS];
  const std::uint16_t flags = cpu.ReadWord(ss, at);
  cpu.WriteWord(ss, at, static_cast<std::uint16_t>(on ? flags | bit : flags & ~bit));
}

void VideoService(Cpu& cpu) {
  switch (cpu.ByteRegister(AH)) {
    case 0x00: SetMode(cpu.ByteRegister(AL)); break;
    case 0x01: SetConsoleCursorVisible((cpu.r.words[CX] & kHiddenCursor) == 0); break;
    case 0x02: SetConsoleCursor({cpu.ByteRegister(DL), cpu.ByteRegister(DH)}); break;
    case 0x03: {
      const CursorPosition cursor = ConsoleCursor();
      cpu.r.words[DX] = static_cast<std::uint16_t>(cursor.row << 8 | cursor.column);
      cpu.r.words[CX] = ConsoleCursorVisible() ? 0x0607 : kHiddenCursor;
      break;
    }
    case 0x06: ScrollWindow(cpu, true); break;
    case 0x07: ScrollWindow(cpu, false); break;
    case 0x08: {
      const CursorPosition cursor = ConsoleCursor();
      cpu.r.words[AX] = Word(kTextSegment, CellOffset(cursor.column, cursor.row));
      break;
    }
    case 0x09: WriteCells(cpu, true); break;
    case 0x0A: WriteCells(cpu, false); break;
    case 0x0E: {
      const char character = static_cast<char>(cpu.ByteRegister(AL));
      ConsoleOutput(cpu, std::string_view(&character, 1));
      break;
    }
    case 0x0F:
      cpu.r.words[AX] = static_cast<std::uint16_t>(
          (CurrentVideoMode() == VideoMode::Text80x25 ? kTextColumns : 40) << 8 |
          static_cast<std::uint8_t>(CurrentVideoMode()));
      cpu.SetByteRegister(BH, 0);
      break;
    case 0x10: PaletteService(cpu); break;
    case 0x1A:
      cpu.SetByteRegister(AL, 0x1A);
      cpu.r.words[BX] = kVgaDisplayCode;
      break;
    default: break;
  }
}

void KeyboardService(Cpu& cpu) {
  switch (cpu.ByteRegister(AH) & ~0x10) {  // 10h-12h: the same for the enhanced keyboard
    case 0x00: {
      const auto key = TakeKeystroke();
      if (!key) return cpu.RequestWait();
      cpu.r.words[AX] = static_cast<std::uint16_t>(key->scanCode << 8 | key->character);
      break;
    }
    case 0x01: {
      const auto key = PeekKeystroke();
      if (key) cpu.r.words[AX] = static_cast<std::uint16_t>(key->scanCode << 8 | key->character);
      SetReturnFlag(cpu, cpu8086::kZero, !key);
      break;
    }
    case 0x02: cpu.SetByteRegister(AL, KeyboardFlags()); break;
    default: break;
  }
}

void TimeService(Cpu& cpu) {
  const TimeOfDay time = GetTime();
  switch (cpu.ByteRegister(AH)) {
    case 0x00: {
      // Ticks since midnight at the timer's 1193182 / 65536 Hz.
      const std::uint64_t micros =
          ((time.hour * 60ull + time.minute) * 60 + time.second) * 1000000 +
          time.hundredths * 10000ull;
      const std::uint64_t ticks = micros * 1193182 / (65536ull * 1000000);
      cpu.r.words[CX] = static_cast<std::uint16_t>(ticks >> 16);
      cpu.r.words[DX] = static_cast<std::uint16_t>(ticks);
      cpu.SetByteRegister(AL, 0);
      break;
    }
    case 0x02: {
      const auto bcd = [](int v) { return static_cast<std::uint8_t>(v / 10 << 4 | v % 10); };
      cpu.r.words[CX] = static_cast<std::uint16_t>(bcd(time.hour) << 8 | bcd(time.minute));
      cpu.r.words[DX] = static_cast<std::uint16_t>(bcd(time.second) << 8);
      SetReturnFlag(cpu, cpu8086::kCarry, false);
      break;
    }
    default: break;
  }
}

}  // namespace platform
