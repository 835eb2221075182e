#include "apps/quintaro/icon.h"

#include <algorithm>
#include <cmath>

namespace quintaro {
namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour kBackground{0.05f, 0.07f, 0.20f};
constexpr Colour kScreen{0.10f, 0.16f, 0.42f};
constexpr Colour kLetter{1.00f, 0.78f, 0.20f};
constexpr Colour kLight{0.35f, 0.90f, 0.35f};

float DistanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The colour at a point of the unit square, (0, 0) top left.
Colour ColourAt(float x, float y) {
  const float ring = std::abs(std::hypot((x - 0.5f) / 0.30f, (y - 0.44f) / 0.32f) - 1.0f) * 0.31f;
  if (ring < 0.055f || DistanceToSegment(x, y, 0.58f, 0.60f, 0.80f, 0.80f) < 0.06f) return kLetter;
  for (int light = 0; light < 3; ++light) {
    if (std::abs(y - 0.90f) < 0.03f && std::abs(x - (0.30f + 0.20f * light)) < 0.06f) return kLight;
  }
  const bool inScreen = x > 0.08f && x < 0.92f && y > 0.08f && y < 0.84f;
  return inScreen ? kScreen : kBackground;
}

}  // namespace

host::RgbImage DrawIcon(int size) {
  constexpr int kSamples = 4;  // per axis, for smooth edges
  host::RgbImage image{size, size,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c =
              ColourAt((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(py) * size + px) * 3];
      constexpr float kScale = 255.0f / (kSamples * kSamples);
      out[0] = static_cast<std::uint8_t>(std::lround(sum.r * kScale));
      out[1] = static_cast<std::uint8_t>(std::lround(sum.g * kScale));
      out[2] = static_cast<std::uint8_t>(std::lround(sum.b * kScale));
    }
  }
  return image;
}

}  // namespace quintaro
