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
inline constexpr std::array<std::uint16_t, 3> FontFirstSprite = {0, 60, 0};
inline constexpr std::array<std::uint8_t, 3> FontLastCode = {0, 175, 91};
inline constexpr std::uint8_t kFirstFontCode = 32;

// Draws `text` with its first glyph's top-left corner at (x, y), on BlitTarget
// from BlitBank as SetBlitBuffers left them, moving the pen `advance` pixels per
// character. A character the font cannot draw leaves its cell untouched and
// still moves the pen; a font number other than 1 or 2 draws nothing.
void DrawText(std::uint16_t x, std::uint16_t y, std::string_view text, std::uint8_t font,
              std::uint8_t advance);

}  // namespace graphics
