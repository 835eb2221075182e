// The seven adverts: the name big on a background of its own, slogans, and
// where to call. One layout, a table of designs.
#include <array>
#include <string>

#include "tools/issue/backdrops.h"
#include "tools/issue/integer_math.h"
#include "tools/issue/lettering.h"
#include "tools/issue/pictures.h"

namespace tools::issue {
namespace {

enum class Backdrop { Plasma, RustStripes, CopperStars, Glow, Checks, Sunburst, Furrows };

struct AdvertDesign {
  const char* pack;
  Backdrop backdrop;
  const char* name;  // in the large font, scaled up
  int nameScaleX;
  Rgb nameTop, nameBottom;
  std::array<const char*, 4> slogans;  // in the large font, unscaled; empty ones skipped
  Rgb sloganColour;
  std::array<const char*, 2> contact;  // in the small font, on a plate at the bottom
};

// clang-format off
constexpr auto kAdverts = std::to_array<AdvertDesign>({
    {"ADV-ZYM.VGA", Backdrop::Plasma, "ZYMOTIC", 5, {255, 255, 255}, {120, 255, 120},
     {"CODE - MUSIC - GRAPHICS", "", "\"LIQUID CALENDAR\"", "NUMBER ONE IN THE CHARTS"}, {255, 255, 255},
     {"CONTACT US ON CELLAR OF DOOM", "+99-64-555 7002  (3 NODES)"}},
    {"ADV-RUST.VGA", Backdrop::RustStripes, "RUSTBUCKET", 3, {255, 240, 200}, {200, 90, 30},
     {"THE BOARD WITH THE METAL", "", "DEMOS & MODULES", "24 HOURS - 9600 BAUD"}, {255, 230, 180},
     {"SYSOP: TIN MAN", "+99-31-555 8830"}},
    {"ADV-NFO.VGA", Backdrop::CopperStars, "QUINTARO", 4, {255, 255, 255}, {80, 140, 255},
     {"THE DISK MAGAZINE", "", "WRITERS WANTED !", "CODERS WANTED !"}, {255, 230, 120},
     {"SEND YOUR ARTICLES TO NIXIE AT", "THE BYTE BARN  +99-12-555 0142"}},
    {"ADV-GLIM.VGA", Backdrop::Glow, "GLIMMER", 5, {255, 255, 200}, {255, 160, 20},
     {"ONE MAN. ONE CANDLE.", "", "\"LAMPLIGHT\"", "THE NEW INTRO - OUT NOW"}, {255, 220, 140},
     {"THE GLOW WORM  20H-08H", "+99-42-555 0909"}},
    {"ADV-OBL.VGA", Backdrop::Checks, "OBLONG", 5, {255, 200, 255}, {255, 60, 160},
     {"WE ARE OBLONG", "", "MEMBERS WANTED:", "ANY SHAPE, ANY SIZE"}, {255, 255, 255},
     {"LEAVE A MAIL ON LOST SOCK", "+99-89-555 2323"}},
    {"ADV-BARN.VGA", Backdrop::Sunburst, "BYTE BARN", 4, {255, 255, 160}, {230, 60, 20},
     {"2 LINES - 24 HOURS", "14400 BAUD", "", "QUINTARO WORLD HQ"}, {255, 255, 255},
     {"SYSOP: OLD HAYSEED", "+99-12-555 0142"}},
    {"ADV-PARS.VGA", Backdrop::Furrows, "PARSNIP", 5, {255, 250, 220}, {230, 170, 60},
     {"FRESH FROM THE SOIL", "", "\"CARROT CAKE\" BY TURNIP", "MUSIC THAT GROWS ON YOU"}, {255, 255, 200},
     {"TURNIP PATCH", "+99-76-555 3131"}},
});
// clang-format on
static_assert(kAdverts.size() == 7);

constexpr int kPlateTop = 166;

void Plasma(RgbCanvas& canvas) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const int v = Sin1024(x * 3) + Sin1024(y * 4 + x) + Sin1024((x + y) * 2) + Sin1024(y * 5);
      const int phase = (v + 4096) * 360 / 8192;  // 0-360
      const int g = 96 + Sin1024(phase * 2) * 80 / 1024,
                b = 90 + Sin1024(phase * 2 + 120) * 70 / 1024;
      const int r = 40 + Sin1024(phase * 2 + 240) * 40 / 1024;
      canvas.At(x, y) = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(b)};
    }
  }
}

void RustStripes(RgbCanvas& canvas) {
  Lcg random(77);
  for (int y = 0; y < canvas.height; ++y) {
    const int band = (y / 25) % 2;
    const int grain = random.Next(24);
    for (int x = 0; x < canvas.width; ++x) {
      const int streak = (x * 7 + y * 3 + grain) % 41 < 3 ? 30 : 0;
      const Rgb base = band ? Rgb{110, 55, 25} : Rgb{80, 38, 20};
      canvas.At(x, y) = Mix(base, {40, 20, 10}, streak + (x % 13 == 0 ? 40 : 0));
    }
    if (y % 25 == 0) canvas.FillRect(0, y, canvas.width, 1, {170, 110, 70});
    if (y % 25 == 24) canvas.FillRect(0, y, canvas.width, 1, {30, 14, 8});
  }
  for (int y = 12; y < canvas.height; y += 50) {  // rivets along the seams
    for (int x = 10; x < canvas.width; x += 30) {
      canvas.FillRect(x, y, 3, 3, {180, 150, 120});
      canvas.Set(x + 2, y + 2, {40, 20, 10});
    }
  }
}

void CopperStars(RgbCanvas& canvas) {
  VerticalGradient(canvas, 0, canvas.height, {0, 0, 20}, {0, 0, 0});
  Starfield(canvas, 0, canvas.height, 150, 33);
  CopperBar(canvas, 20, 13, {60, 100, 255});
  CopperBar(canvas, 66, 13, {200, 60, 200});
}

void Glow(RgbCanvas& canvas) {
  const int cx = 160, cy = 70;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const int d =
          static_cast<int>(ISqrt(std::uint64_t((x - cx) * (x - cx) + 4 * (y - cy) * (y - cy))));
      const int ring = Sin1024(d * 12) > 900 ? 50 : 0;
      const int warmth = std::max(0, 256 - d * 256 / 190);
      canvas.At(x, y) =
          Mix(Mix({5, 3, 15}, {120, 60, 10}, warmth), {200, 120, 30}, ring * warmth / 256);
    }
  }
}

void Checks(RgbCanvas& canvas) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      // Stretched checks, tilted: oblong, of course.
      const int u = (x * 2 + y) / 40, v = (y * 2 - x / 2 + 400) / 24;
      const bool odd = ((u ^ v) & 1) != 0;
      canvas.At(x, y) = Mix(odd ? Rgb{80, 20, 90} : Rgb{30, 10, 50}, {0, 0, 0}, y / 2);
    }
  }
}

void Sunburst(RgbCanvas& canvas) {
  const int cx = 160, cy = 150;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      // The ray's direction as a slope, in 16 wedges.
      const int dx = x - cx, dy = cy - y;
      const int wedge = dy <= 0 ? 0 : ((dx * 8 / dy) + 64) / 2;
      canvas.At(x, y) = wedge % 2 ? Rgb{180, 40, 20} : Rgb{230, 140, 30};
    }
  }
  VerticalGradient(canvas, cy, canvas.height - cy, {120, 70, 30}, {60, 30, 10});
}

void Furrows(RgbCanvas& canvas) {
  constexpr int kHorizon = 60;
  VerticalGradient(canvas, 0, kHorizon, {90, 150, 230}, {230, 220, 170});
  for (int y = kHorizon; y < canvas.height; ++y) {
    const int depth = y - kHorizon + 1;
    for (int x = 0; x < canvas.width; ++x) {
      // Rows of soil converging on the horizon, every other one green.
      const int lane = ((x - 160) * 16 / depth + 1000) % 16;
      const Rgb soil = lane < 8 ? Rgb{90, 55, 30} : Rgb{60, 120, 40};
      canvas.At(x, y) = Mix({170, 160, 120}, soil, std::min(256, depth * 6));
    }
  }
}

void DrawBackdrop(RgbCanvas& canvas, Backdrop backdrop) {
  switch (backdrop) {
    case Backdrop::Plasma: return Plasma(canvas);
    case Backdrop::RustStripes: return RustStripes(canvas);
    case Backdrop::CopperStars: return CopperStars(canvas);
    case Backdrop::Glow: return Glow(canvas);
    case Backdrop::Checks: return Checks(canvas);
    case Backdrop::Sunburst: return Sunburst(canvas);
    case Backdrop::Furrows: return Furrows(canvas);
  }
}

RgbCanvas DrawAdvert(const AdvertDesign& design, const IssueFonts& fonts) {
  RgbCanvas canvas(kScreenWidth, kScreenHeight);
  DrawBackdrop(canvas, design.backdrop);

  const Lettering name{.style = {.scaleX = design.nameScaleX, .scaleY = 4},
                       .fill = Gradient(design.nameTop, design.nameBottom, 44),
                       .edge = Rgb{0, 0, 0},
                       .shadow = Rgb{0, 0, 0},
                       .shadowOffset = 4};
  DrawLettering(canvas, fonts.large, design.name, kCentred, 14, name);

  const Lettering slogan{.fill = {design.sloganColour}, .edge = Rgb{0, 0, 0}};
  int y = 72;
  for (const char* line : design.slogans) {
    if (*line != '\0') DrawLettering(canvas, fonts.large, line, kCentred, y, slogan);
    y += 20;
  }

  // The plate with where to call.
  canvas.FillRect(16, kPlateTop, kScreenWidth - 32, 28, {0, 0, 0});
  canvas.FillRect(17, kPlateTop + 1, kScreenWidth - 34, 26, {20, 20, 40});
  canvas.FillRect(17, kPlateTop + 1, kScreenWidth - 34, 1, {120, 120, 160});
  const Lettering contact{.fill = Gradient({255, 255, 255}, {180, 220, 255}, 8)};
  DrawLettering(canvas, fonts.small, design.contact[0], kCentred, kPlateTop + 5, contact);
  DrawLettering(canvas, fonts.small, design.contact[1], kCentred, kPlateTop + 16, contact);
  return canvas;
}

}  // namespace

std::vector<NamedPicture> DrawAdverts(const IssueFonts& fonts) {
  std::vector<NamedPicture> adverts;
  for (const AdvertDesign& design : kAdverts)
    adverts.push_back({design.pack, DrawAdvert(design, fonts)});
  return adverts;
}

}  // namespace tools::issue
