// Indexed (palette) PNG images, read and written with libpng: the source form of
// the pictures and sprites.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

struct IndexedImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> pixels;   // width x height colour indices, row-major
  std::vector<std::uint8_t> palette;  // the PNG's colours: red, green, blue, 8 bits each
};

// Reads a palette PNG of any bit depth into one index per pixel. Throws
// std::runtime_error for a file that is not a readable palette PNG or is wider
// or taller than 65535.
IndexedImage ReadIndexedPng(const std::filesystem::path& path);

// Writes an 8-bit palette PNG. Throws std::runtime_error when the file cannot be
// written or the image is inconsistent (pixel count, palette of 1-256 colours,
// an index past the palette).
void WriteIndexedPng(const std::filesystem::path& path, const IndexedImage& image);

}  // namespace tools
