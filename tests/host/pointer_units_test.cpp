#include "host/common/pointer_units.h"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr platform::MouseRange kMagazineRange{0, 758};

// The program's own rule: the unit scaled onto the span, the fraction dropped.
std::uint32_t PixelOf(std::int32_t unit, std::uint32_t span, std::int32_t maximum) {
  return static_cast<std::uint32_t>(unit) * span / static_cast<std::uint32_t>(maximum);
}

TEST(PointerUnitsTest, KnownPixels) {
  struct Case {
    std::uint32_t pixel, span;
    std::int32_t unit;
  };
  const Case cases[] = {
      {0, 304, 0}, {1, 304, 3}, {2, 304, 5},    {152, 304, 379}, {303, 304, 756}, {304, 304, 758},
      {0, 184, 0}, {1, 184, 5}, {92, 184, 379}, {183, 184, 754}, {184, 184, 758},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriverUnitForPixel(c.pixel, c.span, kMagazineRange), c.unit)
        << c.pixel << " of " << c.span;
  }
}

TEST(PointerUnitsTest, GivesTheSmallestUnitOfEachPixel) {
  for (const std::uint32_t span : {304u, 184u}) {
    for (std::uint32_t pixel = 0; pixel <= span; ++pixel) {
      const std::int32_t unit = DriverUnitForPixel(pixel, span, kMagazineRange);
      EXPECT_EQ(PixelOf(unit, span, 758), pixel) << pixel;
      if (unit > 0) {
        EXPECT_LT(PixelOf(unit - 1, span, 758), pixel) << pixel;
      }
    }
  }
}

TEST(PointerUnitsTest, StaysInsideTheRange) {
  EXPECT_EQ(DriverUnitForPixel(305, 304, kMagazineRange), 758);
  EXPECT_EQ(DriverUnitForPixel(65535, 304, kMagazineRange), 758);
  EXPECT_EQ(DriverUnitForPixel(0, 304, {100, 758}), 100);
  // A driver not yet configured has its own range; the rule still holds in it.
  EXPECT_EQ(DriverUnitForPixel(304, 304, {0, 639}), 639);
  EXPECT_EQ(DriverUnitForPixel(5, 304, {0, 0}), 0);
}

}  // namespace
}  // namespace host
