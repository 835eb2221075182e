#include "tools/issue/text_mask.h"

#include <stdexcept>

namespace tools::issue {
namespace {

int Advance(const BitmapFont& font, const TextStyle& style) {
  return style.advance > 0 ? style.advance : font.width;
}

}  // namespace

int TextMaskWidth(const BitmapFont& font, std::string_view text, const TextStyle& style) {
  const int glyphs = static_cast<int>(text.size());
  const int span = glyphs == 0 ? 0 : (glyphs - 1) * Advance(font, style) + font.width;
  return span * style.scaleX + 2 * style.margin;
}

Mask TextMask(const BitmapFont& font, std::string_view text, const TextStyle& style) {
  if (style.scaleX < 1 || style.scaleY < 1) throw std::invalid_argument("text mask: scale below 1");
  Mask mask(TextMaskWidth(font, text, style), font.height * style.scaleY + 2 * style.margin);
  int left = style.margin;
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (font.Has(code)) {
      for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < font.width; ++x) {
          if (!font.Ink(code, x, y)) continue;
          mask.FillRect(left + x * style.scaleX, style.margin + y * style.scaleY, style.scaleX,
                        style.scaleY, 1);
        }
      }
    }
    left += Advance(font, style) * style.scaleX;
  }
  return mask;
}

}  // namespace tools::issue
