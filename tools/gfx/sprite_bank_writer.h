// Builds a ".SPR" sprite bank for 320-byte-wide frame buffers: the 8-byte entry
// slot (zeros), one 8-byte entry per sprite (Width, Height, RowSkip = 320 -
// Width, DataOffset; 16-bit little-endian), then each sprite's pixels in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/gfx/png_io.h"

namespace tools {

// Sprites keep their order: image k becomes sprite k. Throws
// std::invalid_argument for a sprite that is empty, wider than 320 or taller
// than 200, whose pixel count does not match its size, or a bank over 65535
// bytes (its offsets are 16-bit).
std::vector<std::uint8_t> BuildSpriteBank(std::span<const IndexedImage> sprites);

// The same from palette PNG files; their palettes are ignored.
std::vector<std::uint8_t> BuildSpriteBankFromPngs(std::span<const std::filesystem::path> pngs);

}  // namespace tools
