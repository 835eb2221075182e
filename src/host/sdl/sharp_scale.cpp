#include "host/sdl/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::sdl {
namespace {

// For one output position on an axis: the two source pixels to blend and the
// weight of the second.
struct Sample {
  int first;
  int second;
  float weight;
};

std::vector<Sample> AxisSamples(int sourceSize, int outputSize) {
  const int factor = std::max(1, (outputSize + sourceSize - 1) / sourceSize);
  const int upscaled = sourceSize * factor;
  std::vector<Sample> samples(static_cast<std::size_t>(outputSize));
  for (int out = 0; out < outputSize; ++out) {
    // The output pixel's centre in the enlarged picture, as a linear filter
    // samples it.
    const double position = (out + 0.5) * upscaled / outputSize - 0.5;
    const double floorPosition = std::floor(position);
    const int low = std::clamp(static_cast<int>(floorPosition), 0, upscaled - 1);
    const int high = std::min(low + 1, upscaled - 1);
    const auto weight = static_cast<float>(std::clamp(position - floorPosition, 0.0, 1.0));
    samples[static_cast<std::size_t>(out)] = {low / factor, high / factor, weight};
  }
  return samples;
}

}  // namespace

RgbImage SharpScale(const RgbImage& source, int width, int height) {
  RgbImage result{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  const std::vector<Sample> columns = AxisSamples(source.width, width);
  const std::vector<Sample> rows = AxisSamples(source.height, height);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<float>(
        source.pixels[(static_cast<std::size_t>(y) * source.width + x) * 3 + channel]);
  };
  std::uint8_t* out = result.pixels.data();
  for (const Sample& row : rows) {
    for (const Sample& column : columns) {
      for (int channel = 0; channel < 3; ++channel) {
        const float top = at(column.first, row.first, channel) * (1 - column.weight) +
                          at(column.second, row.first, channel) * column.weight;
        const float bottom = at(column.first, row.second, channel) * (1 - column.weight) +
                             at(column.second, row.second, channel) * column.weight;
        *out++ =
            static_cast<std::uint8_t>(std::lround(top * (1 - row.weight) + bottom * row.weight));
      }
    }
  }
  return result;
}

}  // namespace host::sdl
