// The reader's two ways of moving: a line by a block move on the screen, a page
// composed in PageBuffer and copied in one piece.
#include "shell/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "input/get_input.h"
#include "platform/memory.h"
#include "shell/catalogue.h"
#include "shell/layout.h"
#include "tests/support/fake_host.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace {

constexpr std::uint16_t kDown = 0xE050;
constexpr std::uint16_t kPgDn = 0xE051;
constexpr std::uint16_t kEsc = 0x01;

std::vector<std::uint8_t> Rows(platform::Segment buffer, int first, int end) {
  const auto bytes = platform::SegmentBytes(buffer, first * 320, (end - first) * 320);
  return {bytes.begin(), bytes.end()};
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset(false);
    graphics::AllocateBuffers();
    // Every glyph a solid block of its own colour, the space blank; the frame
    // quarters blank.
    std::vector<tools::IndexedImage> glyphs;
    for (int code = 32; code <= 91; ++code) glyphs.push_back(Glyph(16, code));
    for (int code = 32; code <= 175; ++code) glyphs.push_back(Glyph(8, code));
    glyphs.push_back(Glyph(16, 'X'));
    Put(graphics::Buffers.FontBank, tools::BuildSpriteBank(glyphs));
    std::vector<tools::IndexedImage> frame(6, tools::IndexedImage{1, 1, {0}, {}});
    Put(graphics::Buffers.BigSpriteBank, tools::BuildSpriteBank(frame));
    graphics::SetGraphicsMode();
    graphics::SetBlitBuffers(graphics::VideoScreen, graphics::Buffers.SpareBuffer,
                             graphics::Buffers.FontBank);

    std::string text;
    for (int i = 1; i <= 50; ++i)
      text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    text += "|";
    std::copy(text.begin(), text.end(), shell::ArticleText.Buffer.begin());
    shell::LayOutArticle();
    shell::Catalogue.CurrentArticle = 2;
    input::Input.EscapeLatch = false;
  }

  static tools::IndexedImage Glyph(std::uint16_t size, int code) {
    const std::uint8_t colour = code == ' ' ? 0 : static_cast<std::uint8_t>(code);
    return {size, size, std::vector<std::uint8_t>(std::size_t{size} * size, colour), {}};
  }
  static void Put(platform::Segment bank, const std::vector<std::uint8_t>& bytes) {
    std::ranges::copy(bytes, platform::SegmentBytes(bank, 0, bytes.size()).begin());
  }
};

TEST_F(ReaderTest, ALineMovesOnTheScreenAndLeavesThePageBufferAlone) {
  const auto page = Rows(graphics::Buffers.PageBuffer, 0, 200);
  fake_host::KeyAt(1, kDown);
  fake_host::KeyAt(2, kEsc);
  shell::ReadArticle();
  EXPECT_EQ(shell::Reader.TopLine, 2);
  EXPECT_EQ(Rows(graphics::Buffers.PageBuffer, 0, 200), page);
}

TEST_F(ReaderTest, APageIsComposedOffScreenAndCopiedWhole) {
  fake_host::KeyAt(1, kPgDn);
  fake_host::KeyAt(2, kEsc);
  shell::ReadArticle();
  EXPECT_EQ(shell::Reader.TopLine, 11);
  const auto composed = Rows(graphics::Buffers.PageBuffer, 37, 157);
  EXPECT_NE(std::ranges::count(composed, 0), static_cast<long>(composed.size()));
  EXPECT_EQ(Rows(graphics::VideoScreen, 37, 157), composed);
}

TEST_F(ReaderTest, TheLastPositionOfFiftyLinesIs39) {
  EXPECT_EQ(shell::ArticleText.LineCount, 50);
  for (int k = 1; k <= 45; ++k) fake_host::KeyAt(k, kDown);
  fake_host::KeyAt(46, kEsc);
  shell::ReadArticle();
  EXPECT_EQ(shell::Reader.LastTopLine, 39);
  EXPECT_EQ(shell::Reader.TopLine, 39);
}

}  // namespace
