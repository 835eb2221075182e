#include "tools/gfx/picture_writer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/vga_dac.h"

namespace tools {
namespace {

constexpr std::size_t kPixels = 320 * 200;
constexpr std::uint8_t kMaxComponent = 63;

void CheckPalette(const ColourTable& palette) {
  if (std::ranges::any_of(palette, [](std::uint8_t c) { return c > kMaxComponent; })) {
    throw std::invalid_argument("palette: components are 0-63");
  }
}

}  // namespace

std::vector<std::uint8_t> BuildPicture(std::span<const std::uint8_t> pixels,
                                       const ColourTable& palette) {
  if (pixels.size() != kPixels) throw std::invalid_argument("picture: 64000 pixels expected");
  CheckPalette(palette);
  std::vector<std::uint8_t> picture(kPixels + palette.size());
  std::copy(pixels.begin(), pixels.end(), picture.begin());
  std::copy(palette.begin(), palette.end(), picture.begin() + kPixels);
  return picture;
}

std::vector<std::uint8_t> BuildPalette(const ColourTable& palette) {
  CheckPalette(palette);
  return {palette.begin(), palette.end()};
}

ColourTable SixBitPalette(const IndexedImage& image) {
  ColourTable palette{};
  const std::size_t count = std::min(image.palette.size(), palette.size());
  for (std::size_t i = 0; i < count; ++i)
    palette[i] = static_cast<std::uint8_t>(image.palette[i] >> 2);
  return palette;
}

std::vector<std::uint8_t> EightBitPalette(const ColourTable& palette) {
  std::vector<std::uint8_t> wide(palette.size());
  std::ranges::transform(palette, wide.begin(), platform::ExpandColourComponent);
  return wide;
}

std::vector<std::uint8_t> BuildPictureFromPng(const std::filesystem::path& png) {
  const IndexedImage image = ReadIndexedPng(png);
  if (image.width != 320 || image.height != 200) {
    throw std::invalid_argument("picture: " + png.string() + " is not 320x200");
  }
  return BuildPicture(image.pixels, SixBitPalette(image));
}

std::vector<std::uint8_t> BuildPaletteFromPng(const std::filesystem::path& png) {
  return BuildPalette(SixBitPalette(ReadIndexedPng(png)));
}

}  // namespace tools
