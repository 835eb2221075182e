// Sharp scaling on the CPU, for the 4:3 screenshot: the picture is enlarged
// with nearest neighbour to the next whole multiple of its size on each axis,
// then brought to the wanted size linearly. The window does the same on the GPU.
// At whole ratios the result is the nearest-neighbour enlargement exactly.
#pragma once

#include "host/common/screen_image.h"

namespace host::sdl {

RgbImage SharpScale(const RgbImage& source, int width, int height);

}  // namespace host::sdl
