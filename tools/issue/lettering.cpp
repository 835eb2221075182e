#include "tools/issue/lettering.h"

namespace tools::issue {

int DrawLettering(RgbCanvas& canvas, const BitmapFont& font, std::string_view text, int x, int y,
                  const Lettering& lettering) {
  // Trimmed to the ink, so the gradient spans the letters themselves and
  // "y" is where the ink starts.
  const Mask ink = TrimMask(TextMask(font, text, lettering.style), 0);
  const int left = x == kCentred ? (canvas.width - ink.width) / 2 : x;
  if (lettering.shadow) {
    PaintMask(canvas, ink, left + lettering.shadowOffset, y + lettering.shadowOffset,
              *lettering.shadow);
  }
  if (lettering.edge) PaintMask(canvas, Dilate(TrimMask(ink, 1)), left - 1, y - 1, *lettering.edge);
  PaintMask(canvas, ink, left, y, lettering.fill);
  return ink.height;
}

}  // namespace tools::issue
