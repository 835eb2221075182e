// FONTS.SPR: the large font (sprites 0-59, codes 32-91, 16x16), the small font
// (sprites 60-203, codes 32-175, 8 pixels wide for an 8-pixel advance and a
// 10-row line) and the mouse pointer (sprite 204), all in MAG.PAL's colours
// with colour 0 transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gfx/png_io.h"
#include "tools/issue/psf_font.h"

namespace tools::issue {

inline constexpr int kLargeFirstCode = 32;
inline constexpr int kLargeLastCode = 91;
inline constexpr int kSmallFirstCode = 32;
inline constexpr int kSmallLastCode = 175;
inline constexpr int kPointerSpriteNumber = 204;

// The large font from an 8x16 font, each glyph doubled in width; the small one
// from an 8x8 font, with the few codes it lacks drawn here. Throws
// std::runtime_error when a font has the wrong size or lacks a glyph that
// nothing here stands in for.
std::vector<IndexedImage> LargeFontSprites(const BitmapFont& font8x16);
std::vector<IndexedImage> SmallFontSprites(const BitmapFont& font8x8);

// An arrow pointing up and left, its tip at the sprite's top-left pixel.
IndexedImage PointerSprite();

std::vector<std::uint8_t> BuildFontBank(const BitmapFont& font8x16, const BitmapFont& font8x8);

}  // namespace tools::issue
