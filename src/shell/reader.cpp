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
#include "shell/printing.h"
#include "shell/scene.h"
#include "shell/work_palette.h"

namespace shell {

ReaderState Reader;

void ResetReader() { Reader = ReaderState{}; }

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
  graphics::DrawText(0, y, ArticleText.Lines[static_cast<std::size_t>(line)].view(),
                     graphics::kSmallFont, graphics::kSmallAdvance);
}

void ClearRows(platform::Segment buffer, std::uint16_t firstRow, std::uint16_t rows) {
  const auto band = platform::SegmentBytes(buffer, firstRow * kRowBytes, rows * kRowBytes);
  std::fill(band.begin(), band.end(), 0);
}

void OpenReader() {
  FillWorkPalette(kBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
  graphics::ClearScreen();

  graphics::SetBlitBuffers(VideoScreen, graphics::Buffers.SpareBuffer,
                           graphics::Buffers.BigSpriteBank);
  graphics::DrawSprite(0, 0, 0);
  graphics::DrawSprite(kFrameRightColumn, 0, 1);
  graphics::DrawSprite(0, kFrameLowerRow, 2);
  graphics::DrawSprite(kFrameRightColumn, kFrameLowerRow, 3);
  graphics::SetBlitBuffers(VideoScreen, graphics::Buffers.SpareBuffer, graphics::Buffers.FontBank);

  for (int k = 1; k <= kWindowLines && k <= ArticleText.LineCount; ++k)
    DrawLine(k, TextRowY(k - 1));
  const auto title = ArticleCatalogue[static_cast<std::size_t>(Catalogue.CurrentArticle)].Title;
  graphics::DrawCentredText(kTitleRow, title.view());

  FillWorkPalette(kBlack);
  graphics::FadePalette(Work.Palette, graphics::Palettes.TargetPalette);
  Reader.TopLine = 1;
  Reader.LastTopLine = ArticleText.LineCount <= kWindowLines
                           ? kShortArticleLastTop
                           : static_cast<std::int16_t>(ArticleText.LineCount - kLinesBelowTop);
  Screen.Shown = Scene::Article;
}

// One line up: the other eleven move down on the screen with one block move and
// only the new first line is drawn.
void LineUp() {
  --Reader.TopLine;
  graphics::ScrollWindowDown(kWindowTop, kWindowTop + kTextRowHeight, kScrolledRows);
  ClearRows(VideoScreen, kWindowTop, kTextRowHeight);
  DrawLine(Reader.TopLine, kWindowTop);
}

void LineDown() {
  ++Reader.TopLine;
  graphics::ScrollWindowUp(kWindowTop + kTextRowHeight, kWindowTop, kScrolledRows);
  ClearRows(VideoScreen, kWindowEnd - kTextRowHeight, kTextRowHeight);
  DrawLine(Reader.TopLine + kLinesBelowTop, kWindowEnd - kTextRowHeight);
}

// The whole window composed off screen and copied in one block, so a page move
// is never seen half drawn.
void RedrawPage() {
  ClearRows(graphics::Buffers.PageBuffer, kWindowTop, kWindowEnd - kWindowTop);
  graphics::SetBlitBuffers(graphics::Buffers.PageBuffer, graphics::Buffers.SpareBuffer,
                           graphics::Buffers.FontBank);
  for (int j = Reader.TopLine; j <= Reader.TopLine + kLinesBelowTop; ++j)
    DrawLine(j, TextRowY(j - Reader.TopLine));
  graphics::CopyRows(kWindowTop, kWindowEnd, graphics::Buffers.PageBuffer, VideoScreen);
  graphics::SetBlitBuffers(VideoScreen, graphics::Buffers.SpareBuffer, graphics::Buffers.FontBank);
}

}  // namespace

void ReadArticle() {
  OpenReader();
  input::InputKey key = input::kKeySpace;
  do {
    // No flush: keys typed ahead, a held arrow's repeats, are all handled.
    key = input::GetInput();
    if (input::Input.PrintRequested) {
      input::Input.PrintRequested = false;
      PrintArticle();
      continue;
    }
    switch (key) {
      case input::kKeyUp:
        if (Reader.TopLine > 1) LineUp();
        break;
      case input::kKeyDown:
        if (Reader.TopLine < Reader.LastTopLine) LineDown();
        break;
      case input::kKeyPgDn:
        Reader.TopLine = std::min<std::int16_t>(
            static_cast<std::int16_t>(Reader.TopLine + kPageMove), Reader.LastTopLine);
        RedrawPage();
        break;
      case input::kKeyPgUp:
        Reader.TopLine =
            std::max<std::int16_t>(static_cast<std::int16_t>(Reader.TopLine - kPageMove), 1);
        RedrawPage();
        break;
      default: break;
    }
  } while (key != input::kKeyEsc);

  FillWorkPalette(kBlack);
  graphics::FadePalette(graphics::Palettes.TargetPalette, Work.Palette);
}

}  // namespace shell
