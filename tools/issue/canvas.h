// Images the issue's graphics are drawn on before they become sprites or
// pictures: one colour index a pixel (sprites in the menu's palette) or one
// red-green-blue colour a pixel (pictures, given their palette afterwards).
// Drawing clips at the image's edges, so a generator may draw past them.
#pragma once

#include <cstdint>
#include <vector>

namespace tools::issue {

// 8 bits a component; pictures are cut to the display's 6 bits at the end.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

template <typename Pixel>
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Canvas() = default;
  Canvas(int w, int h, Pixel fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  void Set(int x, int y, Pixel p) {
    if (Inside(x, y)) At(x, y) = p;
  }
  void FillRect(int x, int y, int w, int h, Pixel p) {
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col) Set(col, row, p);
    }
  }
};

using IndexCanvas = Canvas<std::uint8_t>;
using RgbCanvas = Canvas<Rgb>;

// A shape to paint: true where the shape is. Text is turned into masks first
// (text_mask.h), so outlines, shadows and gradients work on any shape.
using Mask = Canvas<std::uint8_t>;

// The mask grown by one pixel in the eight directions: the ring around a
// shape is Dilate(m) minus m.
Mask Dilate(const Mask& mask);
// The mask cut to the rows and columns that hold its shape, with `margin`
// free pixels kept on every side.
Mask TrimMask(const Mask& mask, int margin);

// Paints every set pixel of `mask` placed at (x, y); the colour of mask row r
// is rowColours[r * rowColours.size() / mask.height], so a short table
// stretches over the whole height as a vertical gradient.
template <typename Pixel>
void PaintMask(Canvas<Pixel>& canvas, const Mask& mask, int x, int y,
               const std::vector<Pixel>& rowColours) {
  for (int row = 0; row < mask.height; ++row) {
    const Pixel colour = rowColours[std::size_t(row) * rowColours.size() / mask.height];
    for (int col = 0; col < mask.width; ++col) {
      if (mask.At(col, row)) canvas.Set(x + col, y + row, colour);
    }
  }
}

template <typename Pixel>
void PaintMask(Canvas<Pixel>& canvas, const Mask& mask, int x, int y, Pixel colour) {
  PaintMask(canvas, mask, x, y, std::vector<Pixel>{colour});
}

// Blends towards `to` by weight/256, rounded: the pictures' gradients.
Rgb Mix(Rgb from, Rgb to, int weight);
// A gradient of `count` colours from `from` to `to`, both included.
std::vector<Rgb> Gradient(Rgb from, Rgb to, int count);

}  // namespace tools::issue
