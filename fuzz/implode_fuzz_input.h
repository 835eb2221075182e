// How implode_fuzz reads its input, shared with the seed writer. Byte 0 holds
// the mode in bit 0, the method in bit 3 (Implode, or Deflate) and Implode's
// flag bits (1 and 2), or for Deflate the compression level of a round trip
// in its top four bits. Decode mode: bytes 1 to 3 are the stated size (for
// Deflate the limit), little-endian, and the rest is the packed data.
// Round-trip mode: the rest is data to pack and unpack again.
#pragma once

#include <cstdint>
#include <vector>

namespace implode_fuzz {

inline constexpr std::uint8_t kRoundTrip = 0x01;
inline constexpr std::uint8_t kFlagBits = 0x06;
inline constexpr std::uint8_t kDeflate = 0x08;
inline constexpr unsigned kLevelShift = 4;
inline constexpr std::size_t kDecodeHeader = 4;

// `mode` is Implode's flags, or kDeflate.
inline std::vector<std::uint8_t> DecodeInput(std::uint8_t mode, std::size_t size,
                                             const std::vector<std::uint8_t>& packed) {
  std::vector<std::uint8_t> input = {
      static_cast<std::uint8_t>(mode & (kFlagBits | kDeflate)), static_cast<std::uint8_t>(size),
      static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size >> 16)};
  input.insert(input.end(), packed.begin(), packed.end());
  return input;
}

// `mode` is Implode's flags, or kDeflate with a level in the top four bits.
inline std::vector<std::uint8_t> RoundTripInput(std::uint8_t mode,
                                                const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(mode | kRoundTrip)};
  input.insert(input.end(), data.begin(), data.end());
  return input;
}

}  // namespace implode_fuzz
