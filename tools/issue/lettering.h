// Lettering for the pictures: a line of text in a console font, scaled, filled
// with a vertical gradient, with an optional dark edge and drop shadow.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/issue/canvas.h"
#include "tools/issue/psf_font.h"
#include "tools/issue/text_mask.h"

namespace tools::issue {

struct Lettering {
  TextStyle style;
  std::vector<Rgb> fill;      // top to bottom of the letters' ink
  std::optional<Rgb> edge;    // a one-pixel ring around the letters
  std::optional<Rgb> shadow;  // the letters again, down and right
  int shadowOffset = 2;
};

// Draws `text` with its ink's top at row y; x is the left edge of the ink, or
// the text is centred on the canvas when x is kCentred. Returns the height of
// the ink, so that lines can be stacked.
inline constexpr int kCentred = -32768;
int DrawLettering(RgbCanvas& canvas, const BitmapFont& font, std::string_view text, int x, int y,
                  const Lettering& lettering);

}  // namespace tools::issue
