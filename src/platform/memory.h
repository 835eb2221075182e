// The emulated PC's memory: real-mode addressing over one flat array.
//
// Every buffer of the program lives in `Ram` and is addressed as on the PC, by a
// segment (a paragraph number, the linear address divided by 16) and a 16-bit
// offset. The array reaches FFFF:FFFF, the highest address real mode can form, so
// any segment plus any offset stays inside it: a wild coordinate or a damaged
// sprite bank scribbles inside emulated memory, as it did on the PC, and never
// outside the process's own buffers.
//
// Map (linear addresses):
//   00400h         BIOS data area (keyboard flag byte at 40h:17h)
//   10000h         the memory pool's arena (memory_pool.h), 64 KiB of slack behind it
//   A0000h         VideoScreen, the mode 13h display window (64000 visible bytes,
//                  the 768-byte palette slot behind them, the rest unused)
//   B8000h         the 80x25 text screen, character/attribute pairs
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

using Segment = std::uint16_t;

inline constexpr std::uint32_t kRamSize = 0x10FFF0;  // FFFF:FFFF + 1
inline constexpr Segment kBiosDataSegment = 0x0040;
inline constexpr Segment kVideoSegment = 0xA000;
inline constexpr Segment kTextSegment = 0xB800;
inline constexpr std::uint32_t kSegmentSize = 0x10000;

extern std::array<std::uint8_t, kRamSize> Ram;

constexpr std::uint32_t Linear(Segment segment, std::uint16_t offset) {
  return segment * 16u + offset;
}

inline std::uint8_t& Byte(Segment segment, std::uint16_t offset) {
  return Ram[Linear(segment, offset)];
}

// A 16-bit word at segment:offset, little-endian; the high byte's offset wraps
// inside the segment as it did on the PC.
inline std::uint16_t Word(Segment segment, std::uint16_t offset) {
  return static_cast<std::uint16_t>(Byte(segment, offset) |
                                    Byte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}

inline void SetWord(Segment segment, std::uint16_t offset, std::uint16_t value) {
  Byte(segment, offset) = static_cast<std::uint8_t>(value);
  Byte(segment, static_cast<std::uint16_t>(offset + 1)) = static_cast<std::uint8_t>(value >> 8);
}

// `length` bytes of the segment from `offset`, cut at the segment's end: a
// destination for loaders that must never write past a 64 KiB segment.
inline std::span<std::uint8_t> SegmentBytes(Segment segment, std::uint32_t offset,
                                            std::uint32_t length) {
  if (offset > kSegmentSize) offset = kSegmentSize;
  if (length > kSegmentSize - offset) length = kSegmentSize - offset;
  return {Ram.data() + segment * 16u + offset, length};
}

// Clears the whole of emulated memory (a cold start).
void ResetMemory();

}  // namespace platform
