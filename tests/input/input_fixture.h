// A PC with the four buffers taken and a font bank whose only visible sprite is
// the 16x16 pointer (sprite 204), for the tests of the input routines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/display.h"
#include "input/get_input.h"
#include "input/lights.h"
#include "input/mouse.h"
#include "platform/memory.h"
#include "tests/support/fake_host.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace input_test {

inline constexpr std::uint16_t kLetterA = 0x1E;
inline constexpr std::uint16_t kLetterH = 0x23;
inline constexpr std::uint16_t kLetterP = 0x19;
inline constexpr std::uint16_t kEscKey = 0x01;
inline constexpr std::uint16_t kShiftKey = 0x2A;
inline constexpr std::uint16_t kGreyUp = 0xE048;
inline constexpr std::uint16_t kGreyDown = 0xE050;

// A pointer with transparent corners, so drawing it shows transparency.
inline tools::IndexedImage PointerImage() {
  tools::IndexedImage image{16, 16, std::vector<std::uint8_t>(256, 0), {}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x <= y && x < 16; ++x)
      image.pixels[y * 16 + x] = static_cast<std::uint8_t>(200 + x % 8);
  }
  return image;
}

inline void LoadTestFontBank() {
  std::vector<tools::IndexedImage> sprites(205, tools::IndexedImage{1, 1, {0}, {}});
  sprites[204] = PointerImage();
  const std::vector<std::uint8_t> bank = tools::BuildSpriteBank(sprites);
  auto target = platform::SegmentBytes(graphics::Buffers.FontBank, 0, graphics::kFontBankBytes);
  std::copy(bank.begin(), bank.end(), target.begin());
}

// Fills the visible screen with a pattern, so a stray pixel shows.
inline std::vector<std::uint8_t> PaintScreen() {
  auto screen = platform::SegmentBytes(graphics::VideoScreen, 0, graphics::kFrameBytes);
  for (std::size_t i = 0; i < screen.size(); ++i)
    screen[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
  return {screen.begin(), screen.end()};
}

inline std::vector<std::uint8_t> ScreenBytes() {
  auto screen = platform::SegmentBytes(graphics::VideoScreen, 0, graphics::kFrameBytes);
  return {screen.begin(), screen.end()};
}

// Driver units for a pointer pixel: the smallest unit that scales onto it.
inline int UnitsForX(int x) { return (x * 758 + 303) / 304; }
inline int UnitsForY(int y) { return (y * 758 + 183) / 184; }

class InputTest : public ::testing::Test {
 protected:
  void SetUpPc(bool mouse) {
    fake_host::Reset(mouse);
    graphics::AllocateBuffers();
    LoadTestFontBank();
    graphics::SetGraphicsMode();
    input::ResetInput();
    input::ResetLights();
    input::ResetMouse();
    input::DetectMouse();
    if (mouse) input::ConfigureMouse();
  }
  void SetUp() override { SetUpPc(true); }
};

}  // namespace input_test
