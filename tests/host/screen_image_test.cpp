#include "host/common/screen_image.h"

#include <gtest/gtest.h>

#include "host/common/vga_font.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb At(const RgbImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

class ScreenImageTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::PowerOn({}); }
};

TEST_F(ScreenImageTest, GraphicsPixelsGoThroughTheirRegisters) {
  platform::SetVideoMode(platform::VideoMode::Graphics320x200);
  platform::SetColourRegister(9, 63, 32, 1);
  platform::Byte(platform::kVideoSegment, 199 * 320 + 319) = 9;
  const RgbImage image = RenderScreen();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  ASSERT_EQ(image.pixels.size(), 320u * 200 * 3);
  EXPECT_EQ(At(image, 319, 199), (Rgb{255, 130, 4}));
  EXPECT_EQ(At(image, 318, 199), (Rgb{0, 0, 0}));  // colour 0 of the default palette
}

TEST_F(ScreenImageTest, TextCellsUseTheFontAndTheModeThreeColours) {
  // The full block in white on blue, and a blank in bright blue on a background
  // whose blink bit is set.
  platform::Byte(platform::kTextSegment, 0) = 0xDB;
  platform::Byte(platform::kTextSegment, 1) = 0x1F;
  platform::Byte(platform::kTextSegment, 2) = ' ';
  platform::Byte(platform::kTextSegment, 3) = 0xC9;
  const RgbImage image = RenderScreen();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(At(image, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(image, 7, 15), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(image, 8, 0), (Rgb{170, 0, 0}));  // red, not bright red: blink bit ignored

  // Colour 6 is brown (register 14h), not the dark yellow of register 6.
  platform::Byte(platform::kTextSegment, 3) = 0x60;
  EXPECT_EQ(At(RenderScreen(), 8, 0), (Rgb{170, 85, 0}));

  // Text colours follow the colour registers, as on the card.
  platform::SetColourRegister(0x3F, 0, 63, 0);
  EXPECT_EQ(At(RenderScreen(), 0, 0), (Rgb{0, 255, 0}));
}

TEST_F(ScreenImageTest, GlyphPixelsLandInTheirCell) {
  const std::uint8_t code = 'A';
  const int column = 79, row = 24;
  const auto offset = static_cast<std::uint16_t>((row * 80 + column) * 2);
  platform::Byte(platform::kTextSegment, offset) = code;
  platform::Byte(platform::kTextSegment, offset + 1) = 0x07;
  const RgbImage image = RenderScreen();
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool expected = (Glyph(code)[y] >> (7 - x)) & 1;
      const Rgb pixel = At(image, column * 8 + x, row * 16 + y);
      EXPECT_EQ(pixel == (Rgb{170, 170, 170}), expected) << x << "," << y;
      lit += expected;
    }
  }
  EXPECT_GT(lit, 10);
}

TEST(VgaFontTest, KnownGlyphs) {
  for (std::uint8_t row : Glyph(0x00)) EXPECT_EQ(row, 0);
  for (std::uint8_t row : Glyph(0x20)) EXPECT_EQ(row, 0);
  for (std::uint8_t row : Glyph(0xDB)) EXPECT_EQ(row, 0xFF);  // full block
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(Glyph(0xDC)[y], y < 8 ? 0x00 : 0xFF);  // lower half block
    EXPECT_EQ(Glyph(0xDD)[y], 0xF0);                 // left half block
  }
  // Every code but the blanks draws something.
  for (int code = 1; code < 255; ++code) {
    if (code == 0x20) continue;
    int bits = 0;
    for (std::uint8_t row : Glyph(static_cast<std::uint8_t>(code))) bits += row != 0;
    EXPECT_GT(bits, 0) << code;
  }
}

}  // namespace
}  // namespace host
