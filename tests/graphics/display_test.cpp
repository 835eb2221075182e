#include "graphics/display.h"

#include <gtest/gtest.h>

#include <array>

#include "pack/pack.h"
#include "platform/console.h"
#include "platform/memory_pool.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/support/cases.h"
#include "tests/support/exit_code.h"
#include "tools/gfx/pack_writer.h"

namespace graphics_test {
namespace {

using graphics::Buffers;
using graphics::VideoScreen;

struct Block {
  platform::Segment handle;
  std::uint32_t size;
};

TEST(AllocateBuffersTest, TakesFourClearedNonOverlappingBlocksAndGivesThemBack) {
  fake_host::Reset();
  // Dirty memory shows that the buffers are cleared, not merely fresh.
  std::fill_n(platform::Ram.begin() + platform::Linear(platform::kPoolSegment, 0),
              platform::kPoolSize, std::uint8_t{0xAA});
  const std::uint32_t freeBefore = platform::MemAvail();

  graphics::AllocateBuffers();

  const std::array<Block, 4> blocks = {
      Block{Buffers.PageBuffer, 64000}, Block{Buffers.SpareBuffer, 64000},
      Block{Buffers.FontBank, 31999}, Block{Buffers.BigSpriteBank, 47999}};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto bytes = platform::SegmentBytes(blocks[i].handle, 0, blocks[i].size);
    EXPECT_TRUE(std::ranges::all_of(bytes, [](auto b) { return b == 0; })) << "buffer " << i;
    for (std::size_t j = 0; j < i; ++j) {
      const std::uint32_t a = platform::Linear(blocks[i].handle, 0);
      const std::uint32_t b = platform::Linear(blocks[j].handle, 0);
      EXPECT_TRUE(a >= b + blocks[j].size || b >= a + blocks[i].size) << i << " overlaps " << j;
    }
  }
  EXPECT_EQ(freeBefore - platform::MemAvail(), 64000u + 64000u + 32000u + 48000u);

  graphics::FreeBuffers();
  EXPECT_EQ(platform::MemAvail(), freeBefore);
  EXPECT_EQ(platform::MaxAvail(), freeBefore);
}

TEST(AllocateBuffersTest, PoolTooSmallEndsWithHeapOverflow) {
  fake_host::Reset();
  platform::InitMemoryPool(200000);
  EXPECT_EQ(test_support::ExitCodeOf(graphics::AllocateBuffers), 203);
  EXPECT_NE(platform::ConsoleTranscript().find("Runtime error 203 at AllocateBuffers."),
            std::string_view::npos);
}

using DisplayTest = GraphicsTest;

TEST_F(DisplayTest, ClearScreenKeepsThePaletteSlot) {
  FillPattern(VideoScreen, 1);
  const auto before = SegmentCopy(VideoScreen);
  graphics::ClearScreen();
  const auto after = SegmentCopy(VideoScreen);
  EXPECT_TRUE(std::all_of(after.begin(), after.begin() + 64000, [](auto b) { return b == 0; }));
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 64000, after.end()),
            std::vector<std::uint8_t>(before.begin() + 64000, before.end()));
}

struct RowsCase {
  std::uint16_t firstRow;
  std::uint16_t endRow;
  friend void PrintTo(const RowsCase& c, std::ostream* out) {
    test_support::PrintFields(out, c.firstRow, c.endRow);
  }
};

class CopyRowsTest : public GraphicsTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(CopyRowsTest, CopiesExactlyTheRowsBeforeEndRow) {
  const auto [firstRow, endRow] = GetParam();
  FillPattern(Buffers.PageBuffer, 1);
  FillPattern(VideoScreen, 2);
  const auto source = SegmentCopy(Buffers.PageBuffer);
  const auto target = SegmentCopy(VideoScreen);

  graphics::CopyRows(firstRow, endRow, Buffers.PageBuffer, VideoScreen);

  auto expected = target;
  std::copy(source.begin() + firstRow * 320, source.begin() + endRow * 320,
            expected.begin() + firstRow * 320);
  EXPECT_EQ(SegmentCopy(VideoScreen), expected);
  EXPECT_EQ(SegmentCopy(Buffers.PageBuffer), source);
}

INSTANTIATE_TEST_SUITE_P(Bands, CopyRowsTest,
                         ::testing::Values(RowsCase{37, 157}, RowsCase{37, 37}, RowsCase{0, 200},
                                           RowsCase{199, 200}, RowsCase{0, 1}));

struct LineCase {
  std::uint16_t x, y, length;
  std::uint32_t firstRow, lastRow;  // rows expected to change; firstRow > lastRow: none
  friend void PrintTo(const LineCase& c, std::ostream* out) {
    test_support::PrintFields(out, c.x, c.y, c.length, c.firstRow, c.lastRow);
  }
};

class VerticalLineTest : public GraphicsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(VerticalLineTest, SetsLengthPlusOnePixelsOfOneColumn) {
  const LineCase& c = GetParam();
  FillPattern(VideoScreen, 3);
  auto expected = SegmentCopy(VideoScreen);
  for (std::uint32_t row = c.firstRow; row <= c.lastRow; ++row) expected[row * 320 + c.x] = 0;

  graphics::DrawVerticalLine(c.x, c.y, 0, c.length);
  EXPECT_EQ(SegmentCopy(VideoScreen), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, VerticalLineTest,
                         ::testing::Values(LineCase{5, 58, 120, 58, 178},  // the menu's list area
                                           LineCase{319, 10, 0, 10, 10},   // one pixel
                                           LineCase{0, 0, 199, 0, 199},
                                           LineCase{7, 65000, 1000, 1,
                                                    0}));  // y + length overflows

TEST_F(DisplayTest, PictureLoadedToTheScreenStopsBehindItsPalette) {
  std::vector<std::uint8_t> picture(64768);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint8_t>(i % 63 + 1);
  WriteGfxPack(std::vector<tools::PackResource>{{"MAIN.VGA", picture}});
  FillPattern(VideoScreen, 4);
  const auto before = SegmentCopy(VideoScreen);

  pack::LoadResource("GFX", "MAIN.VGA", platform::SegmentBytes(VideoScreen, 0, 65536));

  const auto after = SegmentCopy(VideoScreen);
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.begin() + 64768), picture);
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 64768, after.end()),
            std::vector<std::uint8_t>(before.begin() + 64768, before.end()));
}

}  // namespace
}  // namespace graphics_test
