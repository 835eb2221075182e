// SITES.VGA: the goodbye, with the boards where the next issue will be found.
#include <array>

#include "tools/issue/backdrops.h"
#include "tools/issue/lettering.h"
#include "tools/issue/pictures.h"

namespace tools::issue {
namespace {

struct Board {
  const char* name;
  const char* number;
};
// The boards of the issue's BBS list that carry the magazine first.
constexpr std::array<Board, 6> kBoards = {{
    {"THE BYTE BARN", "+99-12-555 0142"},
    {"RUSTBUCKET", "+99-31-555 8830"},
    {"CELLAR OF DOOM", "+99-64-555 7002"},
    {"NINTH CIRCLE", "+99-05-555 1199"},
    {"HARBOUR LIGHTS", "+99-14-555 8001"},
    {"ELEVENTH HOUR", "+99-38-555 6611"},
}};

}  // namespace

RgbCanvas DrawClosingPicture(const IssueFonts& fonts) {
  RgbCanvas canvas(kScreenWidth, kScreenHeight);
  VerticalGradient(canvas, 0, kScreenHeight, {0, 10, 30}, {0, 0, 0});
  Starfield(canvas, 0, kScreenHeight, 90, 5);
  CopperBar(canvas, 6, 9, {40, 120, 255});
  CopperBar(canvas, 185, 9, {40, 120, 255});

  const Lettering big{.style = {.scaleX = 2, .scaleY = 2},
                      .fill = Gradient({255, 255, 200}, {255, 120, 20}, 22),
                      .edge = Rgb{40, 10, 0},
                      .shadow = Rgb{0, 0, 0}};
  DrawLettering(canvas, fonts.large, "SEE YOU IN", kCentred, 22, big);
  DrawLettering(canvas, fonts.large, "ISSUE #5 !", kCentred, 50, big);

  const Lettering heading{.fill = Gradient({140, 255, 140}, {40, 180, 60}, 8),
                          .edge = Rgb{0, 30, 0}};
  DrawLettering(canvas, fonts.small, "GET IT FIRST ON THESE BOARDS:", kCentred, 84, heading);
  const Lettering name{.fill = Gradient({255, 255, 255}, {170, 200, 255}, 8),
                       .shadow = Rgb{0, 0, 40},
                       .shadowOffset = 1};
  const Lettering number{.fill = Gradient({255, 230, 120}, {230, 160, 60}, 8),
                         .shadow = Rgb{0, 0, 40},
                         .shadowOffset = 1};
  for (std::size_t i = 0; i < kBoards.size(); ++i) {
    const int y = 100 + static_cast<int>(i) * 13;
    DrawLettering(canvas, fonts.small, kBoards[i].name, 36, y, name);
    DrawLettering(canvas, fonts.small, kBoards[i].number, 164, y, number);
  }
  return canvas;
}

}  // namespace tools::issue
