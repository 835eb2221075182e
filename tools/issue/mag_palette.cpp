#include "tools/issue/mag_palette.h"

namespace tools::issue::mag {
namespace {

struct Colour6 {
  int r, g, b;  // 0-63
};

void Put(ColourTable& table, int index, Colour6 c) {
  table[index * 3] = static_cast<std::uint8_t>(c.r);
  table[index * 3 + 1] = static_cast<std::uint8_t>(c.g);
  table[index * 3 + 2] = static_cast<std::uint8_t>(c.b);
}

// `count` colours from `from` to `to`, both included, rounded to nearest.
void Ramp(ColourTable& table, int first, int count, Colour6 from, Colour6 to) {
  for (int i = 0; i < count; ++i) {
    const int d = count > 1 ? count - 1 : 1;
    const auto mix = [i, d](int a, int b) { return (a * (d - i) + b * i + d / 2) / d; };
    Put(table, first + i, {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)});
  }
}

}  // namespace

ColourTable MagPalette() {
  ColourTable table{};
  Ramp(table, kSmallText, 8, {63, 63, 60}, {42, 52, 63});
  Put(table, kSmallShadow, {5, 5, 16});

  // Chrome: the ink of the capitals lies in rows 2-12 of the 16, so the sky
  // runs down to row 7, the horizon is row 8 and the copper fills the rest.
  Ramp(table, kChrome, 8, {18, 26, 52}, {63, 63, 63});
  Put(table, kChrome + 8, {22, 12, 4});
  Ramp(table, kChrome + 9, 7, {54, 28, 6}, {63, 56, 30});
  Put(table, kChromeEdge, {3, 3, 10});

  Put(table, kPointerFace, {63, 63, 63});
  Put(table, kPointerEdge, {2, 2, 4});

  Ramp(table, kSteel, kSteelShades, {5, 6, 10}, {58, 60, 63});
  Ramp(table, kInset, kInsetShades, {1, 1, 6}, {10, 12, 26});

  Put(table, kButtonArrows, {4, 18, 24});
  Put(table, kButtonArrows + 1, {10, 38, 46});
  Put(table, kButtonArrows + 2, {32, 58, 63});
  Put(table, kButtonPrint, {26, 15, 2});
  Put(table, kButtonPrint + 1, {50, 34, 6});
  Put(table, kButtonPrint + 2, {63, 56, 26});
  Put(table, kButtonEsc, {24, 3, 4});
  Put(table, kButtonEsc + 1, {46, 10, 10});
  Put(table, kButtonEsc + 2, {63, 36, 32});
  Put(table, kButtonLabel, {63, 63, 63});
  Put(table, kButtonLabelShadow, {3, 3, 6});
  Put(table, kLampOn, {24, 63, 20});
  Put(table, kLampOff, {6, 18, 6});

  // The logo: gold above a dark horizon, copper below it.
  Ramp(table, kLogo, 18, {63, 63, 48}, {58, 40, 8});
  Ramp(table, kLogo + 18, 3, {30, 14, 2}, {16, 6, 2});
  Ramp(table, kLogo + 21, kLogoShades - 21, {44, 18, 4}, {63, 52, 30});
  Put(table, kLogoEdge, {12, 4, 2});
  Put(table, kLogoShadow, {2, 2, 8});
  // Three bars: blue, violet, teal; each dark at its edges, bright in the middle.
  const Colour6 barPeaks[3] = {{20, 32, 63}, {44, 20, 60}, {16, 52, 52}};
  for (int bar = 0; bar < 3; ++bar) {
    const int first = kBar + bar * kBarShades;
    Ramp(table, first, kBarShades / 2, {2, 2, 6}, barPeaks[bar]);
    Ramp(table, first + kBarShades / 2, kBarShades / 2, barPeaks[bar], {2, 2, 6});
  }
  return table;
}

}  // namespace tools::issue::mag
