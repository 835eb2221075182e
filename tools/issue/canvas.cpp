#include "tools/issue/canvas.h"

#include <algorithm>

namespace tools::issue {

Mask Dilate(const Mask& mask) {
  Mask grown(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.At(x, y)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) grown.Set(x + dx, y + dy, 1);
      }
    }
  }
  return grown;
}

Rgb Mix(Rgb from, Rgb to, int weight) {
  const auto blend = [weight](int a, int b) {
    return static_cast<std::uint8_t>((a * (256 - weight) + b * weight + 128) >> 8);
  };
  return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b)};
}

std::vector<Rgb> Gradient(Rgb from, Rgb to, int count) {
  std::vector<Rgb> colours;
  for (int i = 0; i < count; ++i)
    colours.push_back(Mix(from, to, count > 1 ? i * 256 / (count - 1) : 0));
  return colours;
}

Mask TrimMask(const Mask& mask, int margin) {
  int left = mask.width, right = -1, top = mask.height, bottom = -1;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Mask(2 * margin, 2 * margin);
  Mask trimmed(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      trimmed.At(x - left + margin, y - top + margin) = mask.At(x, y);
  }
  return trimmed;
}

}  // namespace tools::issue
