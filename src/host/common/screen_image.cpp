#include "host/common/screen_image.h"

#include <array>

#include "host/common/vga_font.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {
namespace {

// Attribute controller palette registers 0-Fh as mode 3 sets them: text colour
// -> colour register.
constexpr std::array<std::uint8_t, 16> kTextColourRegisters = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

void PutRegisterColour(std::uint8_t* out, std::uint8_t colourRegister) {
  for (int component = 0; component < 3; ++component) {
    out[component] =
        platform::ExpandColourComponent(platform::ColourRegisters[colourRegister * 3 + component]);
  }
}

}  // namespace

RgbImage RenderGraphicsScreen() {
  RgbImage image{kGraphicsWidth, kGraphicsHeight,
                 std::vector<std::uint8_t>(kGraphicsWidth * kGraphicsHeight * 3)};
  for (int i = 0; i < kGraphicsWidth * kGraphicsHeight; ++i) {
    PutRegisterColour(&image.pixels[i * 3],
                      platform::Byte(platform::kVideoSegment, static_cast<std::uint16_t>(i)));
  }
  return image;
}

RgbImage RenderTextScreen() {
  RgbImage image{kTextImageWidth, kTextImageHeight,
                 std::vector<std::uint8_t>(kTextImageWidth * kTextImageHeight * 3)};
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const auto offset = static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2);
      const std::uint8_t code = platform::Byte(platform::kTextSegment, offset);
      const std::uint8_t attribute =
          platform::Byte(platform::kTextSegment, static_cast<std::uint16_t>(offset + 1));
      const std::uint8_t foreground = kTextColourRegisters[attribute & 0x0F];
      const std::uint8_t background = kTextColourRegisters[(attribute >> 4) & 0x07];
      const auto glyph = Glyph(code);
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          const bool lit = (glyph[y] >> (7 - x)) & 1;
          const int pixel = (row * kGlyphHeight + y) * kTextImageWidth + column * kGlyphWidth + x;
          PutRegisterColour(&image.pixels[pixel * 3], lit ? foreground : background);
        }
      }
    }
  }
  return image;
}

RgbImage RenderScreen() {
  return platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200
             ? RenderGraphicsScreen()
             : RenderTextScreen();
}

}  // namespace host
