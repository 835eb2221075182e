#include "host/sdl/view_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace host::sdl {
namespace {

struct WindowCase {
  int width;
  int height;
};

constexpr WindowCase kWindows[] = {
    {640, 480},   {800, 620},   {1127, 865}, {1920, 1080},
    {1080, 1920}, {3840, 2160}, {333, 217},  {200, 150},
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const Rect& inner, int width, int height) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.w <= width && inner.y + inner.h <= height;
}

void ExpectLightsInWindowBesidePicture(const ViewLayout& layout, const WindowCase& window) {
  for (const Rect& light : layout.lights) {
    EXPECT_GT(light.w, 0);
    EXPECT_TRUE(Inside(light, window.width, window.height));
    EXPECT_FALSE(Overlaps(light, layout.picture));
  }
  EXPECT_LT(layout.lights[kNumLight].x, layout.lights[kCapsLight].x);
  EXPECT_LT(layout.lights[kCapsLight].x + layout.lights[kCapsLight].w,
            layout.lights[kScrollLight].x);
}

TEST(ViewLayout, SharpScalingFillsAs4To3WithTheLightsOutsideThePicture) {
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
    const ViewLayout layout = LayOutView(window.width, window.height, 320, 200, Scaling::Sharp);
    const Rect& picture = layout.picture;
    EXPECT_TRUE(Inside(picture, window.width, window.height));
    // 4:3 within a pixel of rounding.
    EXPECT_LE(std::abs(picture.w * 3 - picture.h * 4), 4);
    // Letterboxed: the picture touches two opposite edges (or the strip).
    EXPECT_TRUE(picture.w == window.width || picture.h >= window.height - 20);
    // Centred across.
    EXPECT_LE(std::abs(picture.x - (window.width - picture.x - picture.w)), 1);
    ExpectLightsInWindowBesidePicture(layout, window);
    // Nearest neighbour first to the whole multiple at or above the picture.
    EXPECT_EQ(layout.upscaledWidth % 320, 0);
    EXPECT_EQ(layout.upscaledHeight % 200, 0);
    EXPECT_GE(layout.upscaledWidth, picture.w);
    EXPECT_GE(layout.upscaledHeight, picture.h);
    EXPECT_TRUE(layout.upscaledWidth == 320 || layout.upscaledWidth - 320 < picture.w);
    EXPECT_TRUE(layout.upscaledHeight == 200 || layout.upscaledHeight - 200 < picture.h);
  }
}

TEST(ViewLayout, IntegerScalingUsesWholeFactorsNearestTo4To3) {
  struct Case {
    int width, height;
    Rect picture;  // size only matters for the factor; position is centred
  };
  // 320x200 at factors (kx, ky) with ky = round(1.2 kx).
  // clang-format off
  const Case cases[] = {
      {1600, 1230, {0, 0, 1600, 1200}},   // (5, 6): exactly 4:3
      {1600, 1100, {0, 0, 1280, 1000}},   // (4, 5)
      {1000, 900, {0, 0, 960, 800}},      // (3, 4)
      {700, 500, {0, 0, 640, 400}},       // (2, 2)
      {1920, 1080, {0, 0, 1280, 1000}},   // (4, 5) beside the lights
      {300, 180, {0, 0, 0, 0}},           // smaller than the source: scaled down
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const ViewLayout layout = LayOutView(c.width, c.height, 320, 200, Scaling::Integer);
    if (c.picture.w == 0) {
      EXPECT_LE(layout.picture.w, c.width);
      EXPECT_LE(layout.picture.h, c.height);
      EXPECT_GT(layout.picture.w, 0);
      continue;
    }
    EXPECT_EQ(layout.picture.w, c.picture.w);
    EXPECT_EQ(layout.picture.h, c.picture.h);
    // Whole factors need no linear step: the enlargement is the picture.
    EXPECT_EQ(layout.upscaledWidth, layout.picture.w);
    EXPECT_EQ(layout.upscaledHeight, layout.picture.h);
    ExpectLightsInWindowBesidePicture(layout, {c.width, c.height});
  }
}

TEST(ViewLayout, TextModeSourceIsShownAt4To3Too) {
  const ViewLayout layout = LayOutView(1024, 790, 640, 400, Scaling::Sharp);
  EXPECT_EQ(layout.picture.w, 1024);
  EXPECT_EQ(layout.picture.h, 768);
  EXPECT_EQ(layout.upscaledWidth, 1280);
  EXPECT_EQ(layout.upscaledHeight, 800);
}

TEST(ViewLayout, InitialWindowIsTheLargest4To3PictureThatFitsComfortably) {
  struct Case {
    int desktopWidth, desktopHeight;
    Scaling scaling;
  };
  const Case cases[] = {{1280, 1024, Scaling::Sharp},  {1920, 1050, Scaling::Sharp},
                        {3840, 2100, Scaling::Sharp},  {1920, 1050, Scaling::Integer},
                        {1024, 740, Scaling::Integer}, {800, 600, Scaling::Sharp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktopWidth << "x" << c.desktopHeight);
    const Size size = InitialWindowSize(c.desktopWidth, c.desktopHeight, 320, 200, c.scaling);
    EXPECT_LE(size.w, c.desktopWidth * 9 / 10);
    EXPECT_LE(size.h, c.desktopHeight * 9 / 10);
    // Opened at that size, the picture fills the window's width: no bars.
    const ViewLayout layout = LayOutView(size.w, size.h, 320, 200, c.scaling);
    EXPECT_EQ(layout.picture.x, 0);
    EXPECT_EQ(layout.picture.w, size.w);
    EXPECT_EQ(layout.picture.y, 0);
    if (c.scaling == Scaling::Sharp) {
      // Largest: either the width or the height budget is used up.
      EXPECT_TRUE(size.w > c.desktopWidth * 9 / 10 - 4 || size.h > c.desktopHeight * 9 / 10 - 4);
    }
  }
}

TEST(ViewLayout, WindowPixelsMapToThePicturePixelTheyShow) {
  // Two window sizes; the corners and the centre of the 320x200 grid.
  const Rect pictures[] = {{0, 0, 800, 600}, {160, 40, 1127, 845}};
  struct Corner {
    int px, py;
  };
  const Corner corners[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}, {160, 100}};
  for (const Rect& picture : pictures) {
    for (const Corner& corner : corners) {
      const Point window = WindowPixelFor(picture, 320, 200, corner.px, corner.py);
      EXPECT_EQ(PicturePixelAt(picture, 320, 200, window.x, window.y),
                (PicturePoint{corner.px, corner.py, true}));
    }
    // The very first and last window pixels of the picture.
    EXPECT_EQ(PicturePixelAt(picture, 320, 200, picture.x, picture.y), (PicturePoint{0, 0, true}));
    EXPECT_EQ(
        PicturePixelAt(picture, 320, 200, picture.x + picture.w - 1, picture.y + picture.h - 1),
        (PicturePoint{319, 199, true}));
  }
}

TEST(ViewLayout, EveryPicturePixelHasAWindowPixelThatShowsIt) {
  const Rect picture{7, 3, 1127, 845};
  for (int p = 0; p < 320; ++p) {
    EXPECT_EQ(
        PicturePixelAt(picture, 320, 200, WindowPixelFor(picture, 320, 200, p, 0).x, picture.y).x,
        p);
  }
  for (int p = 0; p < 200; ++p) {
    EXPECT_EQ(
        PicturePixelAt(picture, 320, 200, picture.x, WindowPixelFor(picture, 320, 200, 0, p).y).y,
        p);
  }
}

TEST(ViewLayout, PointsOutsideThePictureGoToItsNearestEdge) {
  const Rect picture{100, 50, 640, 480};
  EXPECT_EQ(PicturePixelAt(picture, 320, 200, 10, 10), (PicturePoint{0, 0, false}));
  EXPECT_EQ(PicturePixelAt(picture, 320, 200, 2000, 300), (PicturePoint{319, 104, false}));
  EXPECT_EQ(PicturePixelAt(picture, 320, 200, 420, 2000), (PicturePoint{160, 199, false}));
}

}  // namespace
}  // namespace host::sdl
