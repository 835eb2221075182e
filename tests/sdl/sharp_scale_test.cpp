#include "host/sdl/sharp_scale.h"

#include <gtest/gtest.h>

namespace host::sdl {
namespace {

// A 4x2 picture of distinct colours.
RgbImage Checker() {
  RgbImage image{4, 2, {}};
  for (int i = 0; i < 8; ++i) {
    image.pixels.push_back(static_cast<std::uint8_t>(i * 30));
    image.pixels.push_back(static_cast<std::uint8_t>(255 - i * 30));
    image.pixels.push_back(static_cast<std::uint8_t>(i % 2 * 200));
  }
  return image;
}

const std::uint8_t* At(const RgbImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
}

TEST(SharpScale, WholeRatiosAreNearestNeighbourExactly) {
  const RgbImage source = Checker();
  const RgbImage scaled = SharpScale(source, 20, 12);  // x5, y6 as 320x200 -> 1600x1200
  ASSERT_EQ(scaled.width, 20);
  ASSERT_EQ(scaled.height, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(At(scaled, x, y)[c], At(source, x / 5, y / 6)[c]) << x << "," << y;
      }
    }
  }
}

TEST(SharpScale, OtherRatiosBlendOnlyAtTheEdgesBetweenPixels) {
  const RgbImage source = Checker();
  // 2.5 across: enlarged x3 to 12, then down to 10.
  const RgbImage scaled = SharpScale(source, 10, 2);
  int blended = 0;
  for (int x = 0; x < 10; ++x) {
    const std::uint8_t red = At(scaled, x, 0)[0];
    bool exact = false;
    for (int s = 0; s < 4; ++s) exact = exact || red == At(source, s, 0)[0];
    blended += exact ? 0 : 1;
  }
  // Crisp: most output pixels are a source colour, a few mix two neighbours.
  EXPECT_GT(blended, 0);
  EXPECT_LE(blended, 4);
  // The ends keep the end colours.
  EXPECT_EQ(At(scaled, 0, 0)[0], At(source, 0, 0)[0]);
  EXPECT_EQ(At(scaled, 9, 1)[0], At(source, 3, 1)[0]);
}

}  // namespace
}  // namespace host::sdl
