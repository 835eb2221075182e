#include "shell/menu.h"

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/sprites.h"
#include "graphics/text.h"
#include "input/get_input.h"
#include "input/mouse.h"
#include "platform/ascii_case.h"
#include "shell/catalogue.h"
#include "shell/layout.h"
#include "shell/picture_article.h"
#include "shell/reader.h"
#include "shell/scene.h"
#include "shell/work_palette.h"

namespace shell {

MenuState MenuPage;

void ResetMenu() { MenuPage = MenuState{}; }

namespace {

constexpr std::uint16_t kFirstTitleRow = 40;  // the title of line n sits at 40 + 18n
constexpr std::uint16_t kTitlePitch = 18;
// A page turn wipes the rows of the five titles, 58 to 178, across the screen.
constexpr std::uint16_t kTitleAreaTop = kFirstTitleRow + kTitlePitch;
constexpr std::uint16_t kTitleAreaBelowTop = 120;  // a line's length: rows past its top
// A click below this row turns the page, whatever its column: "- MORE -" is there.
constexpr std::uint16_t kPageTurnRow = 180;
constexpr std::uint16_t kMoreColumn = 96;  // "- MORE -" centred in the large font
constexpr std::uint16_t kMoreRow = 183;
constexpr std::uint16_t kHeadingSprite = 5;
constexpr std::uint16_t kHeadingColumn = 61;
// A click maps to the character before "A" plus the title's band (0 is the band
// above the first title, which opens nothing); six bands are looked at.
constexpr std::uint8_t kBeforeA = 'A' - 1;
constexpr std::uint16_t kLastBand = kTitlesPerPage;

void BlackOutKeepingTarget() {
  Work.Palette = graphics::Palettes.TargetPalette;
  graphics::Palettes.TargetPalette.fill(0);
  graphics::ApplyTargetPalette();
  graphics::Palettes.TargetPalette = Work.Palette;
}

void WipeTitleArea() {
  for (std::uint16_t x = 0; x < graphics::kScreenWidth; ++x)
    graphics::DrawVerticalLine(x, kTitleAreaTop, 0, kTitleAreaBelowTop);
}

void OpenArticle() {
  const ArticleEntry& entry = ArticleCatalogue[static_cast<std::size_t>(Catalogue.CurrentArticle)];
  if (IsPictureArticle(entry)) {
    ShowPictureArticle(entry.FileName.view());
  } else {
    PrepareArticle(entry.FileName.view());
    ReadArticle();
  }
  graphics::ClearScreen();
  Screen.Shown = Scene::Menu;
  DrawMenu(true);
}

}  // namespace

std::uint8_t MenuKeyForClick(std::uint16_t mouseY) {
  // Unsigned on purpose: a row above 40 gives a huge quotient and falls through
  // to the second rule.
  const std::uint16_t q = static_cast<std::uint16_t>(mouseY - kFirstTitleRow) / kTitlePitch;
  if (mouseY >= kFirstTitleRow && q <= kLastBand) return static_cast<std::uint8_t>(kBeforeA + q);
  return mouseY > kPageTurnRow ? 'M' : ' ';
}

void DrawMenu(bool full) {
  graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.PageBuffer,
                           graphics::Buffers.FontBank);
  if (full) {
    BlackOutKeepingTarget();
  } else {
    WipeTitleArea();
  }
  for (int n = 1; n <= kTitlesPerPage; ++n) {
    const int row = MenuPage.PageStart + n - 1;
    if (row > kArticleCount) break;
    const auto& title = ArticleCatalogue[static_cast<std::size_t>(row)].Title;
    graphics::DrawCentredText(static_cast<std::uint16_t>(kFirstTitleRow + kTitlePitch * n),
                              title.view());
  }
  graphics::DrawText(kMoreColumn, kMoreRow, "- MORE -", graphics::kLargeFont,
                     graphics::kLargeAdvance);
  if (full) {
    graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                             graphics::Buffers.BigSpriteBank);
    graphics::DrawSprite(kHeadingColumn, 0, kHeadingSprite);
    graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                             graphics::Buffers.FontBank);
    FillWorkPalette(kBlack);
    graphics::FadePalette(Work.Palette, graphics::Palettes.TargetPalette);
  }
}

void RunMenu() {
  MenuPage.PageStart = 1;
  graphics::SetColour(0, 0, 0, 0);
  graphics::SetGraphicsMode();
  if (input::Mouse.Present) input::ConfigureMouse();
  Screen.Shown = Scene::Menu;
  DrawMenu(true);

  std::uint8_t key = ' ';
  do {
    input::FlushKeys();
    key = platform::UpperAscii(input::GetInput());
    if (input::Mouse.Clicked) key = MenuKeyForClick(input::Mouse.Y);

    if (key >= 'A' && key <= 'E') {
      Catalogue.CurrentArticle = static_cast<std::int16_t>(MenuPage.PageStart + (key - 'A'));
      if (Catalogue.CurrentArticle <= kArticleCount) OpenArticle();
    } else if (key == 'M') {
      MenuPage.PageStart = static_cast<std::int16_t>(MenuPage.PageStart + kTitlesPerPage);
      if (MenuPage.PageStart > kArticleCount) MenuPage.PageStart = 1;
      DrawMenu(false);
    }
  } while (key != input::kKeyEsc);

  FillWorkPalette(kBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
}

}  // namespace shell
