// Text in the graphics mode, drawn with the sprite fonts of FontBank: one sprite
// per character, a fixed advance from one character to the next.
//
//   font  FontFirstSprite  sprites   codes it draws
//   1     60               60-203    32-175   (small, advance 8)
//   2     0                0-59      32-91    (large, advance 16)
//
// The sprite of code c in font f is c - 32 + FontFirstSprite[f].
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace graphics {

// Indexed by font number; font 0 does not exist.
inline constexpr std::uint8_t kSmallFont = 1;
inline constexpr std::uint8_t kLargeFont = 2;
inline constexpr auto FontFirstSprite = std::to_array<std::uint16_t>({0, 60, 0});
inline constexpr auto FontLastCode = std::to_array<std::uint8_t>({0, 175, 91});
static_assert(FontFirstSprite.size() == kLargeFont + 1 && FontLastCode.size() == kLargeFont + 1);
inline constexpr std::uint8_t kFirstFontCode = 32;
inline constexpr std::uint8_t kSmallAdvance = 8;
inline constexpr std::uint8_t kLargeAdvance = 16;

// Draws `text` with its first glyph's top-left corner at (x, y), on BlitTarget
// from BlitBank as SetBlitBuffers left them, moving the pen `advance` pixels per
// character. A character the font cannot draw leaves its cell untouched and
// still moves the pen; a font number other than 1 or 2 draws nothing.
void DrawText(std::uint16_t x, std::uint16_t y, std::string_view text, std::uint8_t font,
              std::uint8_t advance);

// The text in the large font, centred across the screen: a title of the menu or
// of the reader (at most 18 characters, so it always fits).
void DrawCentredText(std::uint16_t y, std::string_view text);

}  // namespace graphics
