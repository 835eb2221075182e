#include "host/sdl/view_layout.h"

#include <algorithm>
#include <cstdint>

namespace host::sdl {
namespace {

// The lights take a strip below the picture (or sit in the bar beside it when
// the window is wide enough); its height follows the window's, within bounds
// that keep the lights visible and small.
int StripHeight(int windowHeight) { return std::clamp(windowHeight / 40, 6, 20); }

struct LightGeometry {
  int height;
  int width;
  int gap;
  int blockWidth() const { return 3 * width + 2 * gap; }
};

LightGeometry LightsFor(int stripHeight) {
  const int height = std::max(3, stripHeight / 2);
  return {height, height * 2, height};
}

// The nearest whole number to a / b, for positive b.
std::int64_t RoundedQuotient(std::int64_t a, std::int64_t b) { return (2 * a + b) / (2 * b); }

// Whole factors (kx, ky) with ky / kx as close as can be to the 4:3 picture's
// ratio: for a 16:10 source, ky = round(1.2 kx).
int VerticalFactor(int kx, int sourceWidth, int sourceHeight) {
  return static_cast<int>(
      RoundedQuotient(std::int64_t{kx} * sourceWidth * 3, std::int64_t{sourceHeight} * 4));
}

Size FitSharp(int width, int height) {
  if (std::int64_t{width} * 3 <= std::int64_t{height} * 4) {
    return {width, static_cast<int>(std::int64_t{width} * 3 / 4)};
  }
  return {static_cast<int>(std::int64_t{height} * 4 / 3), height};
}

Size FitPicture(int width, int height, int sourceWidth, int sourceHeight, Scaling scaling) {
  width = std::max(width, 4);
  height = std::max(height, 3);
  if (scaling == Scaling::Integer) {
    for (int kx = width / sourceWidth; kx >= 1; --kx) {
      const int ky = std::max(1, VerticalFactor(kx, sourceWidth, sourceHeight));
      if (sourceHeight * ky <= height) return {sourceWidth * kx, sourceHeight * ky};
    }
    // A window smaller than the source itself can only be filled by scaling down.
  }
  return FitSharp(width, height);
}

int NextMultiple(int size, int unit) { return std::max(1, (size + unit - 1) / unit) * unit; }

void PlaceLights(ViewLayout& layout, const LightGeometry& lights, int right, int centreY) {
  int x = right - lights.blockWidth();
  for (Rect& light : layout.lights) {
    light = {x, centreY - lights.height / 2, lights.width, lights.height};
    x += lights.width + lights.gap;
  }
}

}  // namespace

ViewLayout LayOutView(int windowWidth, int windowHeight, int sourceWidth, int sourceHeight,
                      Scaling scaling) {
  ViewLayout layout;
  const int strip = StripHeight(windowHeight);
  const LightGeometry lights = LightsFor(strip);

  const Size full = FitPicture(windowWidth, windowHeight, sourceWidth, sourceHeight, scaling);
  const int sideBar = (windowWidth - full.w) / 2;
  if (sideBar >= lights.blockWidth() + 2 * lights.gap) {
    // Beside: the picture keeps the whole height; the lights sit in the right-hand
    // bar, level with the picture's bottom edge.
    layout.picture = {sideBar, (windowHeight - full.h) / 2, full.w, full.h};
    PlaceLights(layout, lights, windowWidth - lights.gap,
                layout.picture.y + layout.picture.h - strip / 2);
  } else {
    // Below: the picture and the strip are centred together.
    const Size picture =
        FitPicture(windowWidth, windowHeight - strip, sourceWidth, sourceHeight, scaling);
    layout.picture = {(windowWidth - picture.w) / 2, (windowHeight - picture.h - strip) / 2,
                      picture.w, picture.h};
    PlaceLights(layout, lights, layout.picture.x + layout.picture.w - lights.gap,
                layout.picture.y + layout.picture.h + strip / 2);
  }
  layout.upscaledWidth = NextMultiple(layout.picture.w, sourceWidth);
  layout.upscaledHeight = NextMultiple(layout.picture.h, sourceHeight);
  return layout;
}

Size InitialWindowSize(int desktopWidth, int desktopHeight, int sourceWidth, int sourceHeight,
                       Scaling scaling) {
  // "Comfortably": a tenth of the desktop is left for the window's frame, panels
  // and the person's other windows.
  const int width = desktopWidth * 9 / 10;
  const int height = desktopHeight * 9 / 10;
  const Size picture =
      FitPicture(width, height - StripHeight(height), sourceWidth, sourceHeight, scaling);
  // The strip's height follows the window's: find the strip that a window of
  // picture + strip gets, so the picture fills the window's width exactly.
  int strip = 6;
  while (strip < 20 && StripHeight(picture.h + strip) > strip) ++strip;
  return {picture.w, picture.h + strip};
}

PicturePoint PicturePixelAt(const Rect& picture, int gridWidth, int gridHeight, int x, int y) {
  const auto axis = [](int position, int origin, int size, int grid) {
    if (position < origin || size <= 0) return 0;
    // The centre of window pixel d is d + 1/2; it shows grid pixel
    // floor((d + 1/2) * grid / size).
    const std::int64_t d = position - origin;
    return static_cast<int>(
        std::min<std::int64_t>((2 * d + 1) * grid / (2 * std::int64_t{size}), grid - 1));
  };
  const bool inside =
      x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
  return {axis(x, picture.x, picture.w, gridWidth), axis(y, picture.y, picture.h, gridHeight),
          inside};
}

Point WindowPixelFor(const Rect& picture, int gridWidth, int gridHeight, int px, int py) {
  const auto axis = [](int pixel, int origin, int size, int grid) {
    // Window pixels d with floor((2d + 1) * grid / (2 size)) == pixel run from
    // ceil((2 pixel size - grid) / (2 grid)) up to the first one of pixel + 1.
    const auto first = [&](std::int64_t p) {
      const std::int64_t numerator = 2 * p * size - grid;
      const std::int64_t denominator = 2 * std::int64_t{grid};
      return numerator <= 0 ? std::int64_t{0} : (numerator + denominator - 1) / denominator;
    };
    const std::int64_t low = first(pixel);
    const std::int64_t high = std::max(low, first(pixel + 1) - 1);
    return origin + static_cast<int>((low + high) / 2);
  };
  return {axis(px, picture.x, picture.w, gridWidth), axis(py, picture.y, picture.h, gridHeight)};
}

}  // namespace host::sdl
