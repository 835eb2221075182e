#include "host/common/frame_hash.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {

std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  for (const std::uint8_t byte : bytes) {
    hash = (hash ^ byte) * kPrime;
  }
  return hash;
}

std::string HashText(std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::uint64_t CurrentFrameHash() {
  constexpr std::uint32_t kPixelBytes = 64000;
  constexpr std::uint32_t kCellBytes = platform::kTextColumns * platform::kTextRows * 2;
  const auto shown = platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200
                         ? platform::SegmentBytes(platform::kVideoSegment, 0, kPixelBytes)
                         : platform::SegmentBytes(platform::kTextSegment, 0, kCellBytes);
  return Fnv1a64(platform::ColourRegisters, Fnv1a64(shown));
}

}  // namespace host
