#include "tools/issue/frame_sprites.h"

#include <array>
#include <string_view>

#include "input/get_input.h"
#include "tools/gfx/sprite_bank_writer.h"
#include "tools/issue/mag_palette.h"
#include "tools/issue/text_mask.h"

namespace tools::issue {
namespace {

constexpr int kWidth = 320;
constexpr int kHalf = 160;
constexpr int kBottomHeight = 200 - kBottomFrameTop;
constexpr int kHeadingWidth = 198;

std::uint8_t Steel(int shade) { return static_cast<std::uint8_t>(mag::kSteel + shade); }

// A raised (or, swapped, sunken) rectangle: light top and left edges, dark
// bottom and right edges, the face inside.
void Bevel(IndexCanvas& canvas, int x, int y, int w, int h, std::uint8_t light, std::uint8_t dark,
           std::uint8_t face) {
  canvas.FillRect(x, y, w, h, face);
  canvas.FillRect(x, y, w, 1, light);
  canvas.FillRect(x, y, 1, h, light);
  canvas.FillRect(x, y + h - 1, w, 1, dark);
  canvas.FillRect(x + w - 1, y, 1, h, dark);
}

// A horizontal band of one bar's shades, bright in the middle of the screen.
void ColourBand(IndexCanvas& canvas, int y, int h, int bar) {
  const int first = mag::kBar + bar * mag::kBarShades;
  for (int x = 0; x < kWidth; ++x) {
    const int distance = x < kHalf ? kHalf - 1 - x : x - kHalf;  // 0 .. 159
    const int shade = mag::kBarShades / 2 - 1 - distance * (mag::kBarShades / 2) / kHalf;
    canvas.FillRect(x, y, 1, h, static_cast<std::uint8_t>(first + shade));
  }
}

void Rivet(IndexCanvas& canvas, int x, int y) {
  canvas.FillRect(x, y, 3, 3, Steel(20));
  canvas.Set(x + 2, y + 2, Steel(4));
  canvas.Set(x + 2, y + 1, Steel(8));
  canvas.Set(x + 1, y + 2, Steel(8));
  canvas.Set(x, y, Steel(23));
}

void Label(IndexCanvas& canvas, const BitmapFont& font8x8, std::string_view text, int centreX,
           int y) {
  const Mask mask = TextMask(font8x8, text, {});
  const int x = centreX - mask.width / 2;
  PaintMask(canvas, mask, x + 1, y + 1, mag::kButtonLabelShadow);
  PaintMask(canvas, mask, x, y, mag::kButtonLabel);
}

// An arrow, head and shaft, pointing up or down, centred on centreX.
void ArrowLabel(IndexCanvas& canvas, int centreX, int y, bool up) {
  constexpr int kRows = 6;
  Mask arrow(2 * kRows + 1, kRows + 3);
  for (int row = 0; row < kRows; ++row) {
    const int r = up ? row : kRows - 1 - row;
    arrow.FillRect(kRows - row, (up ? 0 : 3) + r, 2 * row + 1, 1, 1);
  }
  arrow.FillRect(kRows - 1, up ? kRows : 0, 3, 3, 1);  // the shaft
  PaintMask(canvas, arrow, centreX - kRows + 1, y + 1, mag::kButtonLabelShadow);
  PaintMask(canvas, arrow, centreX - kRows, y, mag::kButtonLabel);
}

// The button of a hot zone covers exactly the pixels a click hits: from X1 to
// X2 - 2 and from Y1 to Y2 - 2 (the zone test is X1 < x + 1 < X2).
struct Button {
  const input::HotZone& zone;
  std::uint8_t colours;  // shadow, face, light
  int Left() const { return zone.X1; }
  int Right() const { return zone.X2 - 2; }
  int Top() const { return zone.Y1; }
  int Bottom() const { return zone.Y2 - 2; }
  int CentreX() const { return (Left() + Right() + 1) / 2; }
};

void DrawButton(IndexCanvas& canvas, const Button& button) {
  const int x = button.Left(), y = button.Top();
  const int w = button.Right() - x + 1, h = button.Bottom() - y + 1;
  // A groove one pixel around the button sets it off from the panel.
  canvas.FillRect(x - 1, y - 1, w + 2, h + 2, Steel(1));
  Bevel(canvas, x, y, w, h, static_cast<std::uint8_t>(button.colours + 2), button.colours,
        static_cast<std::uint8_t>(button.colours + 1));
  canvas.FillRect(x + 1, y + 1, w - 2, 1, static_cast<std::uint8_t>(button.colours + 2));
}

void DrawTopBar(IndexCanvas& canvas) {
  for (int y = 0; y < kTopFrameHeight; ++y) {
    canvas.FillRect(0, y, kWidth, 1, Steel(16 - y * 10 / kTopFrameHeight));
  }
  canvas.FillRect(0, 0, kWidth, 1, Steel(23));
  canvas.FillRect(0, 1, kWidth, 1, Steel(19));
  // The recess for the title (drawn by the reader at row 8, 16 rows high, up
  // to 18 characters from column 16).
  constexpr int kInsetLeft = 10, kInsetTop = 4, kInsetRight = 309, kInsetBottom = 27;
  canvas.FillRect(kInsetLeft - 1, kInsetTop - 1, kInsetRight - kInsetLeft + 3, 1, Steel(2));
  canvas.FillRect(kInsetLeft - 1, kInsetTop - 1, 1, kInsetBottom - kInsetTop + 3, Steel(2));
  canvas.FillRect(kInsetLeft - 1, kInsetBottom + 1, kInsetRight - kInsetLeft + 3, 1, Steel(22));
  canvas.FillRect(kInsetRight + 1, kInsetTop - 1, 1, kInsetBottom - kInsetTop + 3, Steel(22));
  for (int y = kInsetTop; y <= kInsetBottom; ++y) {
    const int shade = mag::kInsetShades - 1 -
                      (y - kInsetTop) * mag::kInsetShades / (kInsetBottom - kInsetTop + 1);
    canvas.FillRect(kInsetLeft, y, kInsetRight - kInsetLeft + 1, 1,
                    static_cast<std::uint8_t>(mag::kInset + shade));
  }
  Rivet(canvas, 3, 13);
  Rivet(canvas, kWidth - 6, 13);
  ColourBand(canvas, 31, 2, 0);
  canvas.FillRect(0, kTopFrameHeight - 1, kWidth, 1, Steel(0));
}

void DrawBottomPanel(IndexCanvas& canvas, const BitmapFont& font8x8) {
  const int top = kBottomFrameTop;
  canvas.FillRect(0, top, kWidth, 1, Steel(0));
  ColourBand(canvas, top + 1, 2, 0);
  for (int y = top + 3; y < 200; ++y)
    canvas.FillRect(0, y, kWidth, 1, Steel(9 + (y - top) * 6 / kBottomHeight));
  canvas.FillRect(0, top + 3, kWidth, 1, Steel(21));
  canvas.FillRect(0, 199, kWidth, 1, Steel(3));

  const auto& zones = input::HotZones;
  const std::array<Button, 4> buttons = {{
      {zones[2], mag::kButtonArrows},  // Up
      {zones[3], mag::kButtonArrows},  // Down
      {zones[1], mag::kButtonPrint},
      {zones[4], mag::kButtonEsc},
  }};
  for (const Button& button : buttons) DrawButton(canvas, button);
  const int labelY = (buttons[0].Top() + buttons[0].Bottom()) / 2 - 4;
  ArrowLabel(canvas, buttons[0].CentreX(), labelY, true);
  ArrowLabel(canvas, buttons[1].CentreX(), labelY, false);
  Label(canvas, font8x8, "PRINT", buttons[2].CentreX(), labelY + 1);
  Label(canvas, font8x8, "ESC", buttons[3].CentreX(), labelY + 1);

  // A name plate right of the buttons, with three lamps.
  constexpr int kPlateLeft = 174, kPlateRight = 313, kPlateTop = 167, kPlateBottom = 197;
  Bevel(canvas, kPlateLeft, kPlateTop, kPlateRight - kPlateLeft + 1, kPlateBottom - kPlateTop + 1,
        Steel(2), Steel(22), static_cast<std::uint8_t>(mag::kInset + 3));
  Label(canvas, font8x8, "QUINTARO #4", (kPlateLeft + kPlateRight) / 2, kPlateTop + 5);
  Label(canvas, font8x8, "MARCH 1993", (kPlateLeft + kPlateRight) / 2 + 4, kPlateTop + 17);
  for (int lamp = 0; lamp < 3; ++lamp) {
    canvas.FillRect(kPlateLeft + 6, kPlateTop + 6 + lamp * 7, 3, 3,
                    lamp == 0 ? mag::kLampOn : mag::kLampOff);
  }
  Rivet(canvas, 166, 170);
  Rivet(canvas, 166, 192);
}

IndexedImage Cut(const IndexCanvas& canvas, int x, int y, int w, int h) {
  IndexedImage sprite{static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), {}, {}};
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) sprite.pixels.push_back(canvas.At(col, row));
  }
  return sprite;
}

IndexedImage ToSprite(const IndexCanvas& canvas) {
  return Cut(canvas, 0, 0, canvas.width, canvas.height);
}

}  // namespace

IndexCanvas DrawReaderFrame(const BitmapFont& font8x8) {
  IndexCanvas canvas(kWidth, 200);
  DrawTopBar(canvas);
  DrawBottomPanel(canvas, font8x8);
  return canvas;
}

IndexCanvas DrawMenuHeading(const BitmapFont& font8x16) {
  const Mask letters = TrimMask(TextMask(font8x16, "QUINTARO", {.scaleX = 3, .scaleY = 3}), 0);
  IndexCanvas heading(kHeadingWidth, kHeadingMaxHeight);
  // Three bars behind the letters, then the shadow, the edge and the gold.
  for (int bar = 0; bar < 3; ++bar) {
    for (int row = 0; row < mag::kBarShades; ++row) {
      heading.FillRect(0, 2 + bar * 13 + row, kHeadingWidth, 1,
                       static_cast<std::uint8_t>(mag::kBar + bar * mag::kBarShades + row));
    }
  }
  const int x = (kHeadingWidth - letters.width) / 2,
            y = (kHeadingMaxHeight - letters.height) / 2 - 1;
  PaintMask(heading, letters, x + 3, y + 3, mag::kLogoShadow);
  PaintMask(heading, Dilate(TrimMask(letters, 1)), x - 1, y - 1, mag::kLogoEdge);
  std::vector<std::uint8_t> gold;
  for (int i = 0; i < mag::kLogoShades; ++i)
    gold.push_back(static_cast<std::uint8_t>(mag::kLogo + i));
  PaintMask(heading, letters, x, y, gold);
  return heading;
}

std::vector<std::uint8_t> BuildBigSpriteBank(const BitmapFont& font8x16,
                                             const BitmapFont& font8x8) {
  const IndexCanvas frame = DrawReaderFrame(font8x8);
  IndexCanvas unused(4, 4);
  Rivet(unused, 0, 0);
  const std::vector<IndexedImage> sprites = {
      Cut(frame, 0, 0, kHalf, kTopFrameHeight),
      Cut(frame, kHalf, 0, kHalf, kTopFrameHeight),
      Cut(frame, 0, kBottomFrameTop, kHalf, kBottomHeight),
      Cut(frame, kHalf, kBottomFrameTop, kHalf, kBottomHeight),
      ToSprite(unused),
      ToSprite(DrawMenuHeading(font8x16)),
  };
  return BuildSpriteBank(sprites);
}

}  // namespace tools::issue
