#include "graphics/scroll.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_fixture.h"
#include "tests/support/cases.h"

namespace graphics_test {
namespace {

enum class Direction { Up, Down };

struct ScrollCase {
  Direction direction;
  std::uint16_t sourceRow, targetRow, rowCount;
  friend void PrintTo(const ScrollCase& c, std::ostream* out) {
    test_support::PrintFields(out, c.direction, c.sourceRow, c.targetRow, c.rowCount);
  }
};

class ScrollTest : public GraphicsTest, public ::testing::WithParamInterface<ScrollCase> {};

// The band lands on its target rows as it was before the call; every other byte
// of the 64 KiB window, the source rows left uncovered included, keeps its value.
TEST_P(ScrollTest, MovesTheBandAndNothingElse) {
  const ScrollCase& c = GetParam();
  FillPattern(graphics::VideoScreen, 5);
  const auto before = SegmentCopy(graphics::VideoScreen);
  auto expected = before;
  std::copy_n(before.begin() + c.sourceRow * 320, c.rowCount * 320,
              expected.begin() + c.targetRow * 320);

  if (c.direction == Direction::Up) {
    graphics::ScrollWindowUp(c.sourceRow, c.targetRow, c.rowCount);
  } else {
    graphics::ScrollWindowDown(c.sourceRow, c.targetRow, c.rowCount);
  }
  EXPECT_EQ(SegmentCopy(graphics::VideoScreen), expected);
}

INSTANTIATE_TEST_SUITE_P(Bands, ScrollTest,
                         ::testing::Values(ScrollCase{Direction::Up, 47, 37, 110},  // reader: Down
                                           ScrollCase{Direction::Down, 37, 47, 110},  // reader: Up
                                           ScrollCase{Direction::Up, 1, 0, 199},
                                           ScrollCase{Direction::Down, 0, 1, 199},
                                           ScrollCase{Direction::Up, 100, 10, 50},  // apart
                                           ScrollCase{Direction::Up, 47, 37, 0},
                                           ScrollCase{Direction::Down, 37, 47, 0},
                                           ScrollCase{Direction::Up, 60, 60, 30},
                                           ScrollCase{Direction::Down, 60, 60, 30}));

}  // namespace
}  // namespace graphics_test
