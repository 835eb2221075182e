// Text of a bitmap font as a mask, each font pixel scaled to a block, with a
// free margin around it for outlines and shadows.
#pragma once

#include <string_view>

#include "tools/issue/canvas.h"
#include "tools/issue/psf_font.h"

namespace tools::issue {

struct TextStyle {
  int scaleX = 1;
  int scaleY = 1;
  int advance = 0;  // pixels from one glyph to the next before scaling; 0: the font's width
  int margin = 0;   // free pixels on every side of the mask
};

// Codes the font lacks are left blank. Throws std::invalid_argument for
// scales below 1.
Mask TextMask(const BitmapFont& font, std::string_view text, const TextStyle& style);

// The width TextMask gives the same text, margins included.
int TextMaskWidth(const BitmapFont& font, std::string_view text, const TextStyle& style);

}  // namespace tools::issue
