// The graphics tests' common ground: a fresh PC in its own folder with the four
// buffers allocated, and helpers to look at emulated memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/display.h"
#include "platform/memory.h"
#include "tests/pack/pack_folder.h"

namespace graphics_test {

// The 65536 bytes of a segment, copied.
inline std::vector<std::uint8_t> SegmentCopy(platform::Segment segment) {
  const auto bytes = platform::SegmentBytes(segment, 0, platform::kSegmentSize);
  return {bytes.begin(), bytes.end()};
}

// Fills a segment with a pattern in which neighbouring bytes and rows differ
// and no byte is 0.
inline void FillPattern(platform::Segment segment, std::uint8_t seed) {
  auto bytes = platform::SegmentBytes(segment, 0, platform::kSegmentSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(1 + (i * 13 + i / 320 * 5 + seed) % 255);
  }
}

class GraphicsTest : public pack_test::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    graphics::AllocateBuffers();
  }
};

}  // namespace graphics_test
