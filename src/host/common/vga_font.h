// The 256 characters of code page 437 as the VGA draws them in 80x25 text mode:
// 8 pixels wide, 16 rows high.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace host {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Code by code, one byte a row, top row first; bit 7 is the leftmost pixel.
extern const std::array<std::uint8_t, 256 * kGlyphHeight> kVgaFont;

std::span<const std::uint8_t, kGlyphHeight> Glyph(std::uint8_t code);

}  // namespace host
