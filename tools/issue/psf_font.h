// Bitmap console fonts in the PSF format (version 1 or 2, gzip-compressed or
// not) with a Unicode table, read into the glyphs of the PC character set.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tools::issue {

struct BitmapFont {
  int width = 0;
  int height = 0;
  // One byte a pixel, 1 where ink is, row-major; empty for a code the font
  // has no glyph for.
  std::array<std::vector<std::uint8_t>, 256> glyphs;

  bool Has(std::uint8_t code) const { return !glyphs[code].empty(); }
  bool Ink(std::uint8_t code, int x, int y) const {
    return glyphs[code][std::size_t(y) * width + x] != 0;
  }
};

// Throws std::runtime_error naming the file when it is missing, not a PSF
// font, damaged, or has no Unicode table to tell which glyph is which.
BitmapFont ReadPsfFont(const std::filesystem::path& path);

// The same from the file's bytes after gunzip; `name` goes into messages.
BitmapFont ParsePsfFont(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace tools::issue
