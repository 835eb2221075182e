#include "shell/reader.h"

#include <algorithm>

#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/scroll.h"
#include "graphics/sprites.h"
#include "graphics/text.h"
#include "input/get_input.h"
#include "platform/memory.h"
#include "shell/catalogue.h"
#include "shell/layout.h"
#include "shell/menu.h"
#include "shell/printing.h"
#include "shell/screen_words.h"
#include "shell/work_palette.h"

namespace shell {

std::int16_t TopLine = 1;
std::int16_t LastTopLine = 2;

namespace {

constexpr std::uint16_t kRowBytes = graphics::kScreenWidth;
// The frame is four sprites of BigSpriteBank, one a quarter of the screen: the
// upper pair from row 0, the lower pair (with the mouse's buttons) from row 158.
constexpr std::uint16_t kFrameRightColumn = graphics::kScreenWidth / 2;
constexpr std::uint16_t kFrameLowerRow = 158;
constexpr std::uint16_t kTitleRow = 8;  // the title is centred above the window
// PgUp and PgDn move by ten lines, two fewer than the window shows.
constexpr std::int16_t kPageMove = 10;
// An article that fits the window may still move down one line, as the
// original's could: its last top line is 2, not 1, and the window's bottom row
// then shows the first of the empty lines behind the text.
constexpr std::int16_t kShortArticleLastTop = 2;
// A line move shifts the other eleven lines of the window by one text row.
constexpr int kLinesBelowTop = kWindowLines - 1;
constexpr std::uint16_t kScrolledRows = kWindowEnd - kWindowTop - kTextRowHeight;

using graphics::VideoScreen;

std::uint16_t TextRowY(int k) {
  return static_cast<std::uint16_t>(kWindowTop + kTextRowHeight * k);
}

void DrawLine(int line, std::uint16_t y) {
  graphics::DrawText(0, y, ArticleLines[static_cast<std::size_t>(line)].view(),
                     graphics::kSmallFont, graphics::kSmallAdvance);
}

void ClearRows(platform::Segment buffer, std::uint16_t firstRow, std::uint16_t rows) {
  const auto band = platform::SegmentBytes(buffer, firstRow * kRowBytes, rows * kRowBytes);
  std::fill(band.begin(), band.end(), 0);
}

void OpenReader() {
  FillWorkPalette(kBlack);
  graphics::FadePalette(graphics::TargetPalette, WorkPalette);
  graphics::ClearScreen();

  graphics::SetBlitBuffers(VideoScreen, graphics::SpareBuffer, graphics::BigSpriteBank);
  graphics::DrawSprite(0, 0, 0);
  graphics::DrawSprite(kFrameRightColumn, 0, 1);
  graphics::DrawSprite(0, kFrameLowerRow, 2);
  graphics::DrawSprite(kFrameRightColumn, kFrameLowerRow, 3);
  graphics::SetBlitBuffers(VideoScreen, graphics::SpareBuffer, graphics::FontBank);

  for (int k = 1; k <= kWindowLines && k <= LineCount; ++k) DrawLine(k, TextRowY(k - 1));
  const auto title = ArticleCatalogue[static_cast<std::size_t>(CurrentArticle)].Title;
  graphics::DrawCentredText(kTitleRow, title.view());

  FillWorkPalette(kBlack);
  graphics::FadePalette(WorkPalette, graphics::TargetPalette);
  TopLine = 1;
  LastTopLine = LineCount <= kWindowLines ? kShortArticleLastTop
                                          : static_cast<std::int16_t>(LineCount - kLinesBelowTop);
  ShownScene = Scene::Article;
}

// One line up: the other eleven move down on the screen with one block move and
// only the new first line is drawn.
void LineUp() {
  --TopLine;
  graphics::ScrollWindowDown(kWindowTop, kWindowTop + kTextRowHeight, kScrolledRows);
  ClearRows(VideoScreen, kWindowTop, kTextRowHeight);
  DrawLine(TopLine, kWindowTop);
}

void LineDown() {
  ++TopLine;
  graphics::ScrollWindowUp(kWindowTop + kTextRowHeight, kWindowTop, kScrolledRows);
  ClearRows(VideoScreen, kWindowEnd - kTextRowHeight, kTextRowHeight);
  DrawLine(TopLine + kLinesBelowTop, kWindowEnd - kTextRowHeight);
}

// The whole window composed off screen and copied in one block, so a page move
// is never seen half drawn.
void RedrawPage() {
  ClearRows(graphics::PageBuffer, kWindowTop, kWindowEnd - kWindowTop);
  graphics::SetBlitBuffers(graphics::PageBuffer, graphics::SpareBuffer, graphics::FontBank);
  for (int j = TopLine; j <= TopLine + kLinesBelowTop; ++j) DrawLine(j, TextRowY(j - TopLine));
  graphics::CopyRows(kWindowTop, kWindowEnd, graphics::PageBuffer, VideoScreen);
  graphics::SetBlitBuffers(VideoScreen, graphics::SpareBuffer, graphics::FontBank);
}

}  // namespace

void ReadArticle() {
  OpenReader();
  do {
    // No flush: keys typed ahead, a held arrow's repeats, are all handled.
    MenuKey = input::GetInput();
    if (input::PrintRequested) {
      input::PrintRequested = false;
      PrintArticle();
      continue;
    }
    switch (MenuKey) {
      case input::kKeyUp:
        if (TopLine > 1) LineUp();
        break;
      case input::kKeyDown:
        if (TopLine < LastTopLine) LineDown();
        break;
      case input::kKeyPgDn:
        TopLine =
            std::min<std::int16_t>(static_cast<std::int16_t>(TopLine + kPageMove), LastTopLine);
        RedrawPage();
        break;
      case input::kKeyPgUp:
        TopLine = std::max<std::int16_t>(static_cast<std::int16_t>(TopLine - kPageMove), 1);
        RedrawPage();
        break;
      default: break;
    }
  } while (MenuKey != input::kKeyEsc);

  FillWorkPalette(kBlack);
  graphics::FadePalette(graphics::TargetPalette, WorkPalette);
}

}  // namespace shell
