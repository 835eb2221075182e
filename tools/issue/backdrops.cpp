#include "tools/issue/backdrops.h"

#include "tools/issue/integer_math.h"

namespace tools::issue {

void VerticalGradient(RgbCanvas& canvas, int y, int h, Rgb top, Rgb bottom) {
  for (int row = 0; row < h; ++row) {
    canvas.FillRect(0, y + row, canvas.width, 1, Mix(top, bottom, h > 1 ? row * 256 / (h - 1) : 0));
  }
}

void Starfield(RgbCanvas& canvas, int y, int h, int count, std::uint32_t seed) {
  Lcg random(seed);
  for (int i = 0; i < count; ++i) {
    const int x = random.Next(canvas.width), row = y + random.Next(h);
    const auto level = static_cast<std::uint8_t>(96 + random.Next(5) * 40);
    canvas.Set(x, row, {level, level, static_cast<std::uint8_t>(level < 240 ? level + 15 : 255)});
    if (level == 255) {  // the brightest ones twinkle in a small cross
      const Rgb glow{110, 110, 140};
      canvas.Set(x - 1, row, glow);
      canvas.Set(x + 1, row, glow);
      canvas.Set(x, row - 1, glow);
      canvas.Set(x, row + 1, glow);
    }
  }
}

void CopperBar(RgbCanvas& canvas, int y, int h, Rgb peak) {
  const Rgb dark = Mix({0, 0, 0}, peak, 32);
  const Rgb white{255, 255, 255};
  for (int row = 0; row < h; ++row) {
    const int distance = 2 * row - (h - 1);  // -(h-1) .. h-1
    const int nearness = 256 - (distance < 0 ? -distance : distance) * 256 / h;
    Rgb colour = Mix(dark, peak, nearness);
    if (nearness > 200) colour = Mix(colour, white, (nearness - 200) * 2);
    canvas.FillRect(0, y + row, canvas.width, 1, colour);
  }
}

void CheckerFloor(RgbCanvas& canvas, int horizon, Rgb light, Rgb dark, Rgb fog) {
  constexpr int kEyeHeight = 64 * 256;  // camera height times the projection scale
  for (int y = horizon + 1; y < canvas.height; ++y) {
    const int depth = kEyeHeight / (y - horizon);  // distance of this row, in 1/256ths of a tile
    const int fade = 256 - (canvas.height - y) * 256 / (canvas.height - horizon);
    for (int x = 0; x < canvas.width; ++x) {
      const int across = (x - canvas.width / 2) * depth / 64;  // world x in 1/256ths
      const bool odd = (((across >> 8) ^ (depth >> 8)) & 1) != 0;
      canvas.Set(x, y, Mix(fog, odd ? light : dark, fade));
    }
  }
}

}  // namespace tools::issue
