// MAIN.VGA: the magazine's name in chrome over copper bars and stars, a
// checkered floor below, the issue's number and date.
#include "tools/issue/backdrops.h"
#include "tools/issue/lettering.h"
#include "tools/issue/pictures.h"

namespace tools::issue {
namespace {

// The chrome of the time: a sky going white, a dark horizon, copper below.
std::vector<Rgb> Chrome(int rows) {
  std::vector<Rgb> colours = Gradient({40, 70, 170}, {250, 250, 255}, rows / 2);
  colours.push_back({60, 30, 10});
  const std::vector<Rgb> copper = Gradient({200, 100, 20}, {255, 230, 140}, rows - rows / 2 - 1);
  colours.insert(colours.end(), copper.begin(), copper.end());
  return colours;
}

}  // namespace

RgbCanvas DrawTitlePicture(const IssueFonts& fonts) {
  RgbCanvas canvas(kScreenWidth, kScreenHeight);
  constexpr int kHorizon = 140;
  VerticalGradient(canvas, 0, kHorizon, {0, 0, 12}, {20, 0, 40});
  Starfield(canvas, 0, kHorizon, 160, 1993);
  const Rgb bars[] = {{200, 40, 60}, {230, 120, 20}, {40, 160, 80}, {40, 90, 220}, {160, 50, 200}};
  for (int i = 0; i < 5; ++i) CopperBar(canvas, 28 + i * 12, 11, bars[i]);
  CheckerFloor(canvas, kHorizon, {90, 120, 255}, {10, 10, 60}, {20, 0, 40});

  const Lettering logo{.style = {.scaleX = 4, .scaleY = 5},
                       .fill = Chrome(55),
                       .edge = Rgb{10, 10, 30},
                       .shadow = Rgb{0, 0, 0},
                       .shadowOffset = 4};
  DrawLettering(canvas, fonts.large, "QUINTARO", kCentred, 30, logo);

  const Lettering subtitle{.style = {.scaleX = 2, .scaleY = 1},
                           .fill = Gradient({255, 255, 255}, {150, 200, 255}, 12),
                           .shadow = Rgb{0, 0, 0},
                           .shadowOffset = 1};
  DrawLettering(canvas, fonts.large, "THE DISK MAGAZINE", kCentred, 100, subtitle);

  const Lettering issue{.style = {.scaleX = 1, .scaleY = 1},
                        .fill = Gradient({255, 240, 120}, {255, 150, 40}, 8),
                        .edge = Rgb{30, 10, 0}};
  DrawLettering(canvas, fonts.small, "ISSUE #4  -  MARCH 1993", kCentred, 122, issue);
  DrawLettering(canvas, fonts.small, "FOR VGA 320x200x256", kCentred, 186,
                {.fill = {{200, 200, 255}}, .edge = Rgb{0, 0, 30}});
  return canvas;
}

}  // namespace tools::issue
