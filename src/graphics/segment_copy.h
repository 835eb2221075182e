// Byte moves between two segments of emulated memory, the way the PC's string
// instructions made them: front to back, each offset wrapping at 64 KiB inside
// its own segment. Wild offsets and counts therefore never leave the segments.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace graphics {

inline void CopySegmentBytes(platform::Segment source, std::uint16_t sourceOffset,
                             platform::Segment target, std::uint16_t targetOffset,
                             std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    platform::Byte(target, static_cast<std::uint16_t>(targetOffset + i)) =
        platform::Byte(source, static_cast<std::uint16_t>(sourceOffset + i));
  }
}

}  // namespace graphics
