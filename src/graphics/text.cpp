#include "graphics/text.h"

#include "graphics/display.h"
#include "graphics/sprites.h"

namespace graphics {

// The PC drew any byte as sprite c - 32 + first, so a control character or a
// code past the font's end showed whatever lay behind the font in the bank, or
// beyond it. Here such a byte is a blank cell: a stray byte in an article does
// not paint garbage, and the line keeps its layout.
void DrawText(std::uint16_t x, std::uint16_t y, std::string_view text, std::uint8_t font,
              std::uint8_t advance) {
  if (font == 0 || font >= FontFirstSprite.size()) return;
  std::uint16_t pen = x;
  for (const char character : text) {
    const auto code = static_cast<std::uint8_t>(character);
    if (code >= kFirstFontCode && code <= FontLastCode[font]) {
      DrawSprite(pen, y, static_cast<std::uint16_t>(code - kFirstFontCode + FontFirstSprite[font]));
    }
    pen = static_cast<std::uint16_t>(pen + advance);  // 16-bit, as the PC's pen column
  }
}

void DrawCentredText(std::uint16_t y, std::string_view text) {
  const std::size_t width = kLargeAdvance * text.size();
  DrawText(static_cast<std::uint16_t>((kScreenWidth - width) / 2), y, text, kLargeFont,
           kLargeAdvance);
}

}  // namespace graphics
