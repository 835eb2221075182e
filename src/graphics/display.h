// The display and the program's four frame and sprite buffers.
//
// A buffer is named by a handle: the segment (paragraph) of its first byte. The
// blitters, the scrolls and CopyRows address every byte as a 16-bit offset from
// a handle, so whatever coordinates or sprite data they are given, they stay
// inside that handle's 64 KiB segment of emulated memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/memory.h"

namespace graphics {

using platform::Segment;

inline constexpr std::uint16_t kScreenWidth = 320;
inline constexpr std::uint16_t kScreenHeight = 200;
inline constexpr std::uint16_t kFrameBytes = 64000;  // a FrameBuffer: 320 x 200 indices

// The display window of mode 13h: 64000 visible bytes, then the PaletteSlot.
inline constexpr Segment VideoScreen = platform::kVideoSegment;
inline constexpr std::uint16_t kPaletteSlotOffset = 64000;

inline constexpr std::uint32_t kPageBufferBytes = 64000;
inline constexpr std::uint32_t kSpareBufferBytes = 64000;
inline constexpr std::uint32_t kFontBankBytes = 31999;
inline constexpr std::uint32_t kBigSpriteBankBytes = 47999;

// The resource pack the graphics loaders read from.
inline constexpr std::string_view kGraphicsPack = "GFX";

// Handles of the four buffers, valid from AllocateBuffers to FreeBuffers.
struct BufferHandles {
  Segment PageBuffer = 0;
  Segment SpareBuffer = 0;
  Segment FontBank = 0;
  Segment BigSpriteBank = 0;
};
extern BufferHandles Buffers;

// Start-up state: no buffer taken.
void ResetDisplay();

void SetGraphicsMode();  // mode 13h: display memory cleared, default colours
void SetTextMode();      // mode 3

// Clears the 64000 visible bytes of VideoScreen; the PaletteSlot keeps its bytes.
void ClearScreen();

// Takes the four buffers from the memory pool and clears them. A pool that
// cannot supply them ends the program with run-time error 203.
void AllocateBuffers();
// Gives them back in the reverse order.
void FreeBuffers();

// Copies rows firstRow to endRow - 1 of `source` to the same rows of `target`.
void CopyRows(std::uint16_t firstRow, std::uint16_t endRow, Segment source, Segment target);

// Sets column x of VideoScreen to `colour` in rows y to y + length inclusive;
// nothing when y + length overflows 16 bits.
void DrawVerticalLine(std::uint16_t x, std::uint16_t y, std::uint8_t colour, std::uint16_t length);

}  // namespace graphics
