// The layouts of the graphics fuzz targets' inputs, shared by the targets and
// by the seed writer so that seeds and targets always agree.
//
// pack_fuzz:    u16 directory length, the directory (GFX.FAT), the data (GFX.DAT)
// sprite_fuzz:  u16 bank length, the bank, then operations of 8 bytes:
//               op, a (u16), b (u16), c (u16), d; DrawText's text follows its
//               operation (d bytes).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gfx_fuzz {

struct Split {
  std::span<const std::uint8_t> head;
  std::span<const std::uint8_t> tail;
};

// The first field of both layouts: a 16-bit length, then that many bytes.
inline Split SplitInput(std::span<const std::uint8_t> input) {
  if (input.size() < 2) return {{}, {}};
  const std::size_t length = std::min<std::size_t>(input[0] | input[1] << 8, input.size() - 2);
  return {input.subspan(2, length), input.subspan(2 + length)};
}

inline std::vector<std::uint8_t> JoinInput(std::span<const std::uint8_t> head,
                                           std::span<const std::uint8_t> tail) {
  std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(head.size()),
                                     static_cast<std::uint8_t>(head.size() >> 8)};
  input.insert(input.end(), head.begin(), head.end());
  input.insert(input.end(), tail.begin(), tail.end());
  return input;
}

enum Operation : std::uint8_t {
  kDrawSprite,
  kCopySpriteArea,
  kDrawText,
  kSetBlitBuffers,
  kScrollWindowUp,
  kScrollWindowDown,
  kCopyRows,
  kDrawVerticalLine,
  kOperations
};

inline constexpr std::size_t kOperationBytes = 8;

inline void AppendOperation(std::vector<std::uint8_t>& input, Operation op, std::uint16_t a,
                            std::uint16_t b, std::uint16_t c, std::uint8_t d) {
  input.insert(input.end(), {op, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
                             static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b >> 8),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), d});
}

}  // namespace gfx_fuzz
