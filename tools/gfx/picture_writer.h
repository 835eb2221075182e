// Builds the picture resources: a ".VGA" picture (64000 pixels of a 320x200
// frame buffer, then its 768-byte palette) and a ".PAL" palette (768 bytes).
// Palettes hold the colour registers' 6-bit components, 0-63.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/vga_dac.h"
#include "tools/gfx/png_io.h"

namespace tools {

using ColourTable = platform::Palette;

// Throws std::invalid_argument unless there are exactly 64000 pixels and every
// component is at most 63.
std::vector<std::uint8_t> BuildPicture(std::span<const std::uint8_t> pixels,
                                       const ColourTable& palette);
std::vector<std::uint8_t> BuildPalette(const ColourTable& palette);

// A PNG's 8-bit colours cut to 6 bits; colours the PNG lacks are black.
ColourTable SixBitPalette(const IndexedImage& image);
// The 6-bit colours widened to 8 bits as a display shows them (0 -> 0, 63 -> 255).
std::vector<std::uint8_t> EightBitPalette(const ColourTable& palette);

// From a 320x200 palette PNG (a picture) or any palette PNG (its palette).
std::vector<std::uint8_t> BuildPictureFromPng(const std::filesystem::path& png);
std::vector<std::uint8_t> BuildPaletteFromPng(const std::filesystem::path& png);

}  // namespace tools
