// Turns a picture drawn in full colour into 256 palette colours of 6 bits a
// component, as the display shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gfx/picture_writer.h"
#include "tools/issue/canvas.h"

namespace tools::issue {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  ColourTable palette{};
};

// A picture of at most 256 distinct 6-bit colours keeps them all exactly;
// a richer one is cut down by median cut. The palette is sorted by colour, so
// the result depends on the pixels alone.
IndexedPicture Quantize(const RgbCanvas& canvas);

}  // namespace tools::issue
