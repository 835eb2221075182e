#include "graphics/display.h"

#include <algorithm>

#include "graphics/segment_copy.h"
#include "platform/memory_pool.h"
#include "platform/video_bios.h"

namespace graphics {

BufferHandles Buffers;

namespace {

constexpr std::string_view kPlace = "AllocateBuffers";

// The pool hands out whole paragraphs, so a block's segment is both the handle
// and the block, and no filler is ever needed to align the sprite banks.
Segment TakeClearedBlock(std::uint32_t size) {
  const Segment block = platform::GetMem(size, kPlace);
  std::ranges::fill(platform::SegmentBytes(block, 0, size), std::uint8_t{0});
  return block;
}

}  // namespace

void ResetDisplay() { Buffers = BufferHandles{}; }

void SetGraphicsMode() { platform::SetVideoMode(platform::VideoMode::Graphics320x200); }

void SetTextMode() { platform::SetVideoMode(platform::VideoMode::Text80x25); }

void ClearScreen() {
  std::ranges::fill(platform::SegmentBytes(VideoScreen, 0, kFrameBytes), std::uint8_t{0});
}

void AllocateBuffers() {
  Buffers.PageBuffer = TakeClearedBlock(kPageBufferBytes);
  Buffers.SpareBuffer = TakeClearedBlock(kSpareBufferBytes);
  Buffers.FontBank = TakeClearedBlock(kFontBankBytes);
  Buffers.BigSpriteBank = TakeClearedBlock(kBigSpriteBankBytes);
}

void FreeBuffers() {
  platform::FreeMem(Buffers.BigSpriteBank, kBigSpriteBankBytes);
  platform::FreeMem(Buffers.FontBank, kFontBankBytes);
  platform::FreeMem(Buffers.SpareBuffer, kSpareBufferBytes);
  platform::FreeMem(Buffers.PageBuffer, kPageBufferBytes);
}

// Row arithmetic is 16-bit, as on the PC: offsets and the byte count wrap, and a
// band that runs past 64 KiB continues at the start of the same segment.
void CopyRows(std::uint16_t firstRow, std::uint16_t endRow, Segment source, Segment target) {
  const auto offset = static_cast<std::uint16_t>(firstRow * kScreenWidth);
  const auto count = static_cast<std::uint16_t>((endRow - firstRow) * kScreenWidth);
  CopySegmentBytes(source, offset, target, offset, count);
}

void DrawVerticalLine(std::uint16_t x, std::uint16_t y, std::uint8_t colour, std::uint16_t length) {
  const auto lastRow = static_cast<std::uint16_t>(y + length);
  if (lastRow < y) return;
  for (std::uint32_t row = y; row <= lastRow; ++row) {
    platform::Byte(VideoScreen, static_cast<std::uint16_t>(row * kScreenWidth + x)) = colour;
  }
}

}  // namespace graphics
