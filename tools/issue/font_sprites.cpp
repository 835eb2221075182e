#include "tools/issue/font_sprites.h"

#include <array>
#include <stdexcept>
#include <string>

#include "tools/gfx/sprite_bank_writer.h"
#include "tools/issue/canvas.h"
#include "tools/issue/mag_palette.h"

namespace tools::issue {
namespace {

constexpr int kLargeSize = 16;
constexpr int kSmallWidth = 8;
constexpr int kSmallHeight = 9;  // the glyph's 8 rows and the shadow below them

// Codes of the small font's range that the console font has no glyph for:
// the peseta sign and the reversed "not" sign, 8 rows of '#' for ink.
struct DrawnGlyph {
  std::uint8_t code;
  std::array<const char*, 8> rows;
};
constexpr auto kDrawnGlyphs = std::to_array<DrawnGlyph>({
    {158,
     {"###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#..", "#....##.",
      "........"}},
    {169,
     {"........", "........", "........", "#######.", "#.......", "#.......", "........",
      "........"}},
});
static_assert(kDrawnGlyphs.size() == 2);

IndexedImage ToSprite(const IndexCanvas& canvas) {
  return {static_cast<std::uint16_t>(canvas.width),
          static_cast<std::uint16_t>(canvas.height),
          canvas.pixels,
          {}};
}

void CheckFont(const BitmapFont& font, int height, const char* what) {
  if (font.width != 8 || font.height != height) {
    throw std::runtime_error(std::string(what) + ": an 8x" + std::to_string(height) +
                             " font is needed");
  }
}

Mask GlyphMask(const BitmapFont& font, std::uint8_t code, int scaleX) {
  Mask mask(font.width * scaleX, font.height);
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < font.width; ++x) {
      if (font.Ink(code, x, y)) mask.FillRect(x * scaleX, y, scaleX, 1, 1);
    }
  }
  return mask;
}

Mask DrawnGlyphMask(std::uint8_t code) {
  for (const DrawnGlyph& glyph : kDrawnGlyphs) {
    if (glyph.code != code) continue;
    Mask mask(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) mask.At(x, y) = glyph.rows[y][x] == '#';
    }
    return mask;
  }
  throw std::runtime_error("small font: no glyph for code " + std::to_string(code));
}

std::vector<std::uint8_t> Ramp(std::uint8_t first, int count) {
  std::vector<std::uint8_t> colours;
  for (int i = 0; i < count; ++i) colours.push_back(static_cast<std::uint8_t>(first + i));
  return colours;
}

// A glyph, its rows coloured from the top, with its shadow one pixel right and
// down, under the ink.
IndexCanvas ShadowedGlyph(const Mask& glyph, int width, int height, std::uint8_t shadow,
                          const std::vector<std::uint8_t>& rowColours) {
  IndexCanvas sprite(width, height);
  PaintMask(sprite, glyph, 1, 1, shadow);
  PaintMask(sprite, glyph, 0, 0, rowColours);
  return sprite;
}

}  // namespace

std::vector<IndexedImage> LargeFontSprites(const BitmapFont& font8x16) {
  CheckFont(font8x16, kLargeSize, "large font");
  std::vector<IndexedImage> sprites;
  for (int code = kLargeFirstCode; code <= kLargeLastCode; ++code) {
    if (!font8x16.Has(static_cast<std::uint8_t>(code))) {
      throw std::runtime_error("large font: no glyph for code " + std::to_string(code));
    }
    const Mask glyph = GlyphMask(font8x16, static_cast<std::uint8_t>(code), 2);
    sprites.push_back(ToSprite(
        ShadowedGlyph(glyph, kLargeSize, kLargeSize, mag::kChromeEdge, Ramp(mag::kChrome, 16))));
  }
  return sprites;
}

std::vector<IndexedImage> SmallFontSprites(const BitmapFont& font8x8) {
  CheckFont(font8x8, 8, "small font");
  std::vector<IndexedImage> sprites;
  for (int code = kSmallFirstCode; code <= kSmallLastCode; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const Mask glyph = font8x8.Has(c) ? GlyphMask(font8x8, c, 1) : DrawnGlyphMask(c);
    sprites.push_back(ToSprite(ShadowedGlyph(glyph, kSmallWidth, kSmallHeight, mag::kSmallShadow,
                                             Ramp(mag::kSmallText, 8))));
  }
  return sprites;
}

IndexedImage PointerSprite() {
  // The arrow's face; the edge is the ring around it.
  constexpr std::array<const char*, 14> kArrow = {
      "#.........", "##........", "###.......", "####......", "#####.....",
      "######....", "#######...", "########..", "#####.....", "##.##.....",
      "#..##.....", "....##....", "....##....", ".....#....",
  };
  Mask face(12, 16);
  for (std::size_t y = 0; y < kArrow.size(); ++y) {
    for (int x = 0; kArrow[y][x] != '\0'; ++x)
      face.At(x + 1, static_cast<int>(y) + 1) = kArrow[y][x] == '#';
  }
  IndexCanvas sprite(12, 16);
  PaintMask(sprite, Dilate(face), 0, 0, mag::kPointerEdge);
  PaintMask(sprite, face, 0, 0, mag::kPointerFace);
  return ToSprite(sprite);
}

std::vector<std::uint8_t> BuildFontBank(const BitmapFont& font8x16, const BitmapFont& font8x8) {
  std::vector<IndexedImage> sprites = LargeFontSprites(font8x16);
  const std::vector<IndexedImage> small = SmallFontSprites(font8x8);
  sprites.insert(sprites.end(), small.begin(), small.end());
  sprites.push_back(PointerSprite());
  return BuildSpriteBank(sprites);
}

}  // namespace tools::issue
