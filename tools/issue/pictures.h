// The issue's full-screen pictures, drawn by code in full colour (quantize.h
// gives them their palettes): the title, the closing picture, and the picture
// articles.
#pragma once

#include <string>
#include <vector>

#include "tools/issue/canvas.h"
#include "tools/issue/psf_font.h"

namespace tools::issue {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

struct IssueFonts {
  const BitmapFont& large;  // 8x16
  const BitmapFont& small;  // 8x8
};

struct NamedPicture {
  std::string name;  // as the pack lists it, upper case
  RgbCanvas canvas;
};

RgbCanvas DrawTitlePicture(const IssueFonts& fonts);    // MAIN.VGA
RgbCanvas DrawClosingPicture(const IssueFonts& fonts);  // SITES.VGA
RgbCanvas DrawLandscapePicture();                       // the fractal landscape
RgbCanvas DrawScenePicture();                           // the ray-traced scene

// The seven adverts, each under its pack name ("ADV-ZYM.VGA", ...).
std::vector<NamedPicture> DrawAdverts(const IssueFonts& fonts);

}  // namespace tools::issue
