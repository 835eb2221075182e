#include "graphics/sprites.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/graphics_fixture.h"
#include "tests/support/cases.h"
#include "tools/gfx/pack_writer.h"
#include "tools/gfx/sprite_bank_writer.h"

namespace graphics_test {
namespace {

using graphics::Buffers;
using graphics::VideoScreen;

tools::IndexedImage Image(std::uint16_t width, std::uint16_t height,
                          std::vector<std::uint8_t> pixels) {
  return {width, height, std::move(pixels), {}};
}

tools::IndexedImage Solid(std::uint16_t width, std::uint16_t height, std::uint8_t colour) {
  return Image(width, height, std::vector<std::uint8_t>(std::size_t{width} * height, colour));
}

// Sprite 0: 3x2 with holes; 1: 16x16 solid; 2: 4x3 all transparent; 3: 5x4 solid.
std::vector<std::uint8_t> TestBank() {
  return tools::BuildSpriteBank(std::vector<tools::IndexedImage>{
      Image(3, 2, {1, 0, 2, 0, 3, 0}), Solid(16, 16, 7), Solid(4, 3, 0), Solid(5, 4, 9)});
}

void PutBank(platform::Segment bank, const std::vector<std::uint8_t>& bytes) {
  std::ranges::copy(bytes, platform::SegmentBytes(bank, 0, bytes.size()).begin());
}

class BlitTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    bank_ = TestBank();
    PutBank(Buffers.FontBank, bank_);
    FillPattern(VideoScreen, 1);
    FillPattern(Buffers.PageBuffer, 2);
    graphics::SetBlitBuffers(VideoScreen, Buffers.PageBuffer, Buffers.FontBank);
  }
  std::vector<std::uint8_t> bank_;
};

std::size_t At(std::size_t x, std::size_t y) { return y * 320 + x; }

TEST_F(BlitTest, DrawSpriteLeavesColourZeroTransparent) {
  auto expected = SegmentCopy(VideoScreen);
  expected[At(10, 20)] = 1;
  expected[At(12, 20)] = 2;
  expected[At(11, 21)] = 3;
  graphics::DrawSprite(10, 20, 0);
  EXPECT_EQ(SegmentCopy(VideoScreen), expected);
}

TEST_F(BlitTest, DrawSpriteAtTheOriginChangesOnlyItsSquare) {
  auto expected = SegmentCopy(VideoScreen);
  for (std::size_t y = 0; y < 16; ++y) {
    for (std::size_t x = 0; x < 16; ++x) expected[At(x, y)] = 7;
  }
  graphics::DrawSprite(0, 0, 1);
  EXPECT_EQ(SegmentCopy(VideoScreen), expected);
}

TEST_F(BlitTest, TransparentSpriteChangesNothingButTheEntrySlot) {
  const auto screen = SegmentCopy(VideoScreen);
  graphics::DrawSprite(100, 100, 2);
  EXPECT_EQ(SegmentCopy(VideoScreen), screen);
}

TEST_F(BlitTest, EveryBlitCopiesItsEntryIntoTheEntrySlotAndNothingElseOfTheBank) {
  for (std::uint16_t k : {3, 0, 1}) {
    graphics::DrawSprite(50, 60, k);
    std::vector<std::uint8_t> expected = bank_;
    std::copy_n(bank_.begin() + 8 + 8 * k, 8, expected.begin());
    const auto bank = platform::SegmentBytes(Buffers.FontBank, 0, bank_.size());
    EXPECT_TRUE(std::ranges::equal(bank, expected)) << "DrawSprite " << k;

    graphics::CopySpriteArea(50, 60, static_cast<std::uint16_t>(3 - k));
    std::copy_n(bank_.begin() + 8 + 8 * (3 - k), 8, expected.begin());
    EXPECT_TRUE(std::ranges::equal(bank, expected)) << "CopySpriteArea " << 3 - k;
  }
}

TEST_F(BlitTest, CopySpriteAreaCopiesTheRectangleIncludingZeros) {
  for (std::size_t y = 30; y < 34; ++y)
    platform::Byte(Buffers.PageBuffer, static_cast<std::uint16_t>(At(41, y))) = 0;
  const auto source = SegmentCopy(Buffers.PageBuffer);
  auto expected = SegmentCopy(VideoScreen);
  for (std::size_t y = 30; y < 34; ++y) {
    for (std::size_t x = 40; x < 45; ++x) expected[At(x, y)] = source[At(x, y)];
  }
  graphics::CopySpriteArea(40, 30, 3);
  EXPECT_EQ(SegmentCopy(VideoScreen), expected);
  EXPECT_EQ(SegmentCopy(Buffers.PageBuffer), source);
}

TEST_F(BlitTest, CopySpriteAreaOntoItselfChangesNothing) {
  const auto screen = SegmentCopy(VideoScreen);
  graphics::SetBlitBuffers(VideoScreen, VideoScreen, Buffers.FontBank);
  graphics::CopySpriteArea(40, 30, 1);
  EXPECT_EQ(SegmentCopy(VideoScreen), screen);
}

TEST_F(BlitTest, EntryOfZeroWidthOrHeightDrawsNothing) {
  PutBank(Buffers.FontBank,
          tools::BuildSpriteBank(std::vector<tools::IndexedImage>{Solid(2, 2, 5), Solid(3, 3, 5)}));
  platform::SetWord(Buffers.FontBank, 8, 0);   // sprite 0: Width 0
  platform::SetWord(Buffers.FontBank, 18, 0);  // sprite 1: Height 0
  const auto screen = SegmentCopy(VideoScreen);
  graphics::DrawSprite(0, 0, 0);
  graphics::DrawSprite(0, 0, 1);
  graphics::CopySpriteArea(0, 0, 0);
  graphics::CopySpriteArea(0, 0, 1);
  EXPECT_EQ(SegmentCopy(VideoScreen), screen);
}

// A sprite counts only when its entry and its pixels lie inside the bank's
// buffer: a 65535 x 65535 entry would otherwise stall the program for minutes.
TEST_F(BlitTest, ASpriteReachingPastItsBankDrawsNothing) {
  struct Case {
    std::uint16_t width, height, dataOffset;
    bool draws;
  };
  const std::vector<Case> cases = {
      {65535, 65535, 0, false},
      {100, 100, graphics::kFontBankBytes - 9999, false},
      {100, 100, graphics::kFontBankBytes - 10000, true},  // ends on the bank's last byte
  };
  for (const Case& c : cases) {
    FillPattern(Buffers.FontBank, 5);  // pixels everywhere behind the entry
    platform::SetWord(Buffers.FontBank, 8, c.width);
    platform::SetWord(Buffers.FontBank, 10, c.height);
    platform::SetWord(Buffers.FontBank, 12, static_cast<std::uint16_t>(320 - c.width));
    platform::SetWord(Buffers.FontBank, 14, c.dataOffset);
    platform::Byte(Buffers.FontBank, c.dataOffset) = 0xEE;
    const auto screen = SegmentCopy(VideoScreen);
    graphics::DrawSprite(0, 0, 0);
    EXPECT_EQ(platform::Byte(VideoScreen, 0) == 0xEE, c.draws) << c.width << "x" << c.height;
    graphics::CopySpriteArea(0, 0, 0);  // the page buffer's rectangle, or nothing
    EXPECT_EQ(SegmentCopy(VideoScreen) != screen, c.draws) << c.width << "x" << c.height;
  }
}

// Entries a damaged bank may hold; each blit must stay inside the target's and
// the bank's 64 KiB segments.
struct WildEntry {
  std::uint16_t x, y, k;
  std::uint16_t width, height, rowSkip, dataOffset;
  friend void PrintTo(const WildEntry& c, std::ostream* out) {
    test_support::PrintFields(out, c.x, c.y, c.k, c.width, c.height, c.rowSkip, c.dataOffset);
  }
};

class WildEntryTest : public BlitTest, public ::testing::WithParamInterface<WildEntry> {};

TEST_P(WildEntryTest, BlitsStayInsideTheirSegments) {
  const WildEntry& e = GetParam();
  const auto entryOffset = static_cast<std::uint16_t>(8 + 8 * e.k);
  platform::SetWord(Buffers.FontBank, entryOffset, e.width);
  platform::SetWord(Buffers.FontBank, static_cast<std::uint16_t>(entryOffset + 2), e.height);
  platform::SetWord(Buffers.FontBank, static_cast<std::uint16_t>(entryOffset + 4), e.rowSkip);
  platform::SetWord(Buffers.FontBank, static_cast<std::uint16_t>(entryOffset + 6), e.dataOffset);
  // Pixels behind the bank are nonzero, so a wild read draws.
  FillPattern(Buffers.BigSpriteBank, 3);
  graphics::SetBlitBuffers(Buffers.PageBuffer, VideoScreen, Buffers.FontBank);
  const std::vector<std::uint8_t> before(platform::Ram.begin(), platform::Ram.end());

  graphics::DrawSprite(e.x, e.y, e.k);
  graphics::CopySpriteArea(e.x, e.y, e.k);

  const std::uint32_t target = platform::Linear(Buffers.PageBuffer, 0);
  const std::uint32_t bank = platform::Linear(Buffers.FontBank, 0);
  for (std::uint32_t a = 0; a < platform::kRamSize; ++a) {
    if (platform::Ram[a] == before[a]) continue;
    const bool inTarget = a >= target && a < target + platform::kSegmentSize;
    const bool inEntrySlot = a >= bank && a < bank + 8;
    ASSERT_TRUE(inTarget || inEntrySlot) << "changed byte at linear " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, WildEntryTest,
    ::testing::Values(WildEntry{0, 0, 0, 320, 200, 0, 65535},  // pixels past the segment's end
                      WildEntry{319, 199, 0, 321, 300, 65535, 40000},  // runs off the image
                      WildEntry{65535, 65535, 0, 1000, 70, 65000, 8},  // wild coordinates
                      WildEntry{0, 0, 8191, 64, 64, 256, 0},     // entry offset wraps to the slot
                      WildEntry{0, 0, 65535, 255, 255, 1, 1}));  // last entry number

TEST_F(GraphicsTest, LoadSpriteBanksFillsEachBankNoFurtherThanItsSize) {
  WriteGfxPack(
      std::vector<tools::PackResource>{{"FONTS.SPR", std::vector<std::uint8_t>(40000, 0xFF)}});
  graphics::LoadSpriteBanks("FONTS.SPR", "BIGSPR.SPR");
  const auto font = platform::SegmentBytes(Buffers.FontBank, 0, 32000);
  EXPECT_TRUE(std::all_of(font.begin(), font.begin() + 31999, [](auto b) { return b == 0xFF; }));
  EXPECT_EQ(font[31999], 0);  // the block's padding
  const auto big = platform::SegmentBytes(Buffers.BigSpriteBank, 0, 47999);
  EXPECT_TRUE(std::ranges::all_of(big, [](auto b) { return b == 0; }));  // not in the pack
}

}  // namespace
}  // namespace graphics_test
