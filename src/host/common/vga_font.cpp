#include "host/common/vga_font.h"

namespace host {

std::span<const std::uint8_t, kGlyphHeight> Glyph(std::uint8_t code) {
  return std::span<const std::uint8_t, kGlyphHeight>(kVgaFont.data() + code * kGlyphHeight,
                                                     kGlyphHeight);
}

}  // namespace host
