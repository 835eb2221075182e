// The fractal landscape: a height map grown by midpoint displacement
// (diamond-square) from a fixed seed, coloured by height, lit from the left
// and flown over in perspective, column by column, as the voxel renderers of
// the time drew it.
#include <algorithm>
#include <vector>

#include "tools/issue/backdrops.h"
#include "tools/issue/integer_math.h"
#include "tools/issue/pictures.h"

namespace tools::issue {
namespace {

constexpr int kMapBits = 8;
constexpr int kMapSize = 1 << kMapBits;  // the map wraps around at its edges
constexpr int kWaterLevel = 96;

struct HeightMap {
  std::vector<int> heights = std::vector<int>(kMapSize * kMapSize, 0);
  int& At(int x, int y) { return heights[(y & (kMapSize - 1)) * kMapSize + (x & (kMapSize - 1))]; }
  int At(int x, int y) const {
    return heights[(y & (kMapSize - 1)) * kMapSize + (x & (kMapSize - 1))];
  }
};

HeightMap GrowHeights() {
  HeightMap map;
  Lcg random(0x51A7);
  int roughness = 128 << 8;
  for (int step = kMapSize; step > 1; step /= 2, roughness = roughness / 2) {
    const int half = step / 2;
    const auto jitter = [&] { return random.Next(2 * roughness + 1) - roughness; };
    for (int y = 0; y < kMapSize; y += step) {  // diamond: the middle of each square
      for (int x = 0; x < kMapSize; x += step) {
        const int sum =
            map.At(x, y) + map.At(x + step, y) + map.At(x, y + step) + map.At(x + step, y + step);
        map.At(x + half, y + half) = sum / 4 + jitter();
      }
    }
    for (int y = 0; y < kMapSize; y += half) {  // square: the middle of each edge
      for (int x = (y / half % 2 == 0) ? half : 0; x < kMapSize; x += step) {
        const int sum =
            map.At(x - half, y) + map.At(x + half, y) + map.At(x, y - half) + map.At(x, y + half);
        map.At(x, y) = sum / 4 + jitter();
      }
    }
  }
  // Heights to 0-255.
  const auto [low, high] = std::ranges::minmax(map.heights);
  for (int& h : map.heights) h = (h - low) * 255 / std::max(1, high - low);
  return map;
}

Rgb GroundColour(int height, int light) {
  Rgb colour;
  if (height <= kWaterLevel) {
    colour = Mix({10, 40, 110}, {30, 90, 160}, height * 256 / (kWaterLevel + 1));
    return colour;
  }
  if (height < kWaterLevel + 8) {
    colour = {190, 170, 110};
  } else if (height < 160) {
    colour = Mix({50, 130, 40}, {30, 80, 25},
                 (height - kWaterLevel - 8) * 256 / (160 - kWaterLevel - 8));
  } else if (height < 205) {
    colour = Mix({110, 90, 70}, {140, 130, 120}, (height - 160) * 256 / 45);
  } else {
    colour = {235, 240, 250};
  }
  // Light 0-256 from the slope, 128 for flat ground.
  return light < 128 ? Mix({0, 0, 0}, colour, 80 + light * 176 / 128)
                     : Mix(colour, {255, 250, 220}, (light - 128) / 3);
}

}  // namespace

RgbCanvas DrawLandscapePicture() {
  const HeightMap map = GrowHeights();
  RgbCanvas canvas(kScreenWidth, kScreenHeight);
  constexpr int kHorizon = 56;
  const Rgb haze{200, 215, 235};
  VerticalGradient(canvas, 0, kHorizon + 1, {30, 60, 150}, haze);
  canvas.FillRect(0, kHorizon + 1, kScreenWidth, kScreenHeight - kHorizon - 1, haze);

  // Camera over the map looking along +y; a column's ray fans out with depth.
  constexpr int kCameraX = 104 << 8, kCameraY = 20 << 8, kCameraHeight = 290;
  constexpr int kScale = 90;  // screen rows per unit of height at depth 1
  constexpr int kFar = 600;
  std::vector<int> lowestDrawn(kScreenWidth, kScreenHeight);
  for (int depth = 4; depth < kFar; depth += 1 + depth / 150) {
    const int fog = depth * 256 / kFar;
    const int mapY = (kCameraY >> 8) + depth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const int mapX = (kCameraX + (x - kScreenWidth / 2) * depth * 256 / 200) >> 8;
      const int height = std::max(map.At(mapX, mapY), kWaterLevel);
      const int slope = map.At(mapX, mapY) - map.At(mapX - 1, mapY);
      const int light = std::clamp(128 + slope * 12, 0, 256);
      const int screenY = kHorizon + (kCameraHeight - height) * kScale / depth;
      if (screenY >= lowestDrawn[x]) continue;
      const Rgb colour = Mix(GroundColour(map.At(mapX, mapY), light), haze, fog);
      for (int y = std::max(screenY, 0); y < lowestDrawn[x]; ++y) canvas.At(x, y) = colour;
      lowestDrawn[x] = std::max(screenY, 0);
    }
  }
  return canvas;
}

}  // namespace tools::issue
