// How implode_fuzz reads its input, shared with the seed writer. Byte 0 holds
// the mode in bit 0 and the member's Implode flag bits (1 and 2). Decode mode:
// bytes 1 to 3 are the stated size, little-endian, and the rest is imploded
// data. Round-trip mode: the rest is data to implode and explode again.
#pragma once

#include <cstdint>
#include <vector>

namespace implode_fuzz {

inline constexpr std::uint8_t kRoundTrip = 0x01;
inline constexpr std::uint8_t kFlagBits = 0x06;
inline constexpr std::size_t kDecodeHeader = 4;

inline std::vector<std::uint8_t> DecodeInput(std::uint8_t flags, std::size_t size,
                                             const std::vector<std::uint8_t>& imploded) {
  std::vector<std::uint8_t> input = {
      static_cast<std::uint8_t>(flags & kFlagBits), static_cast<std::uint8_t>(size),
      static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size >> 16)};
  input.insert(input.end(), imploded.begin(), imploded.end());
  return input;
}

inline std::vector<std::uint8_t> RoundTripInput(std::uint8_t flags,
                                                const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> input = {static_cast<std::uint8_t>((flags & kFlagBits) | kRoundTrip)};
  input.insert(input.end(), data.begin(), data.end());
  return input;
}

}  // namespace implode_fuzz
