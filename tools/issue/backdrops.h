// Backgrounds the title, the closing picture and the adverts share.
#pragma once

#include <cstdint>

#include "tools/issue/canvas.h"

namespace tools::issue {

// Each row a colour from `top` to `bottom`.
void VerticalGradient(RgbCanvas& canvas, int y, int h, Rgb top, Rgb bottom);

// Stars of a few brightnesses at places fixed by `seed`.
void Starfield(RgbCanvas& canvas, int y, int h, int count, std::uint32_t seed);

// A copper bar: `h` rows, dark at the edges and `peak` in the middle.
void CopperBar(RgbCanvas& canvas, int y, int h, Rgb peak);

// A checkered floor in perspective from row `horizon` to the bottom, its far
// end fading into `fog`.
void CheckerFloor(RgbCanvas& canvas, int horizon, Rgb light, Rgb dark, Rgb fog);

}  // namespace tools::issue
