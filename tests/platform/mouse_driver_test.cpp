// The INT 33h mouse driver: reset, ranges, ratio, buttons, absence.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

using fake_host::Host;

std::pair<int, int> Position() {
  const MouseState state = MouseGetState();
  return {static_cast<std::int16_t>(state.x), static_cast<std::int16_t>(state.y)};
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(true); }
};

TEST_F(MouseDriverTest, ResetAnswersMinusOneAndCentresThePointer) {
  MouseSetHorizontalRange(10, 20);
  MouseSetRatio(1, 1);
  EXPECT_EQ(MouseReset(), -1);
  EXPECT_EQ(Position(), (std::pair{320, 100}));
  EXPECT_EQ(MouseHorizontalRange().minimum, 0);
  EXPECT_EQ(MouseHorizontalRange().maximum, 639);
  EXPECT_EQ(MouseVerticalRange().maximum, 199);
  NotifyMouseMotion(8, 16);  // default ratios: 8 across, 16 down per 8 units
  EXPECT_EQ(Position(), (std::pair{328, 108}));
}

struct RangeCase {
  std::int16_t minimum, maximum;
  std::int16_t wantMinimum, wantMaximum;
  int wantX;  // from the centre, 320
};

TEST_F(MouseDriverTest, RangesClampThePositionAtOnce) {
  const std::vector<RangeCase> cases = {
      {0, 319, 0, 319, 319},       {400, 600, 400, 600, 400},
      {600, 400, 400, 600, 400},  // given the wrong way round
      {-50, 1000, -50, 1000, 320}, {300, 300, 300, 300, 300},
  };
  for (const RangeCase& c : cases) {
    fake_host::Reset(true);
    MouseSetHorizontalRange(c.minimum, c.maximum);
    EXPECT_EQ(MouseHorizontalRange().minimum, c.wantMinimum) << c.minimum << "," << c.maximum;
    EXPECT_EQ(MouseHorizontalRange().maximum, c.wantMaximum) << c.minimum << "," << c.maximum;
    EXPECT_EQ(Position().first, c.wantX) << c.minimum << "," << c.maximum;
  }
  MouseSetVerticalRange(150, 20);
  EXPECT_EQ(MouseVerticalRange().minimum, 20);
  EXPECT_EQ(Position().second, 100);
}

TEST_F(MouseDriverTest, HostPositionsAndMotionStayInsideTheRanges) {
  MouseSetHorizontalRange(0, 319);
  MouseSetVerticalRange(0, 199);
  NotifyMousePosition(-5, 500);
  EXPECT_EQ(Position(), (std::pair{0, 199}));
  NotifyMousePosition(150, 60);
  EXPECT_EQ(Position(), (std::pair{150, 60}));
  MouseSetRatio(8, 8);
  NotifyMouseMotion(10'000, -10'000);
  EXPECT_EQ(Position(), (std::pair{319, 0}));
}

TEST_F(MouseDriverTest, MotionMovesByMickeysAtTheRatio) {
  MouseSetRatio(8, 8);
  NotifyMouseMotion(8, -8);
  EXPECT_EQ(Position(), (std::pair{328, 92}));
  MouseSetRatio(16, 32);
  for (int i = 0; i < 16; ++i) NotifyMouseMotion(1, -1);  // fractions carry over
  EXPECT_EQ(Position(), (std::pair{336, 88}));
  MouseSetRatio(0, 0);  // taken as 1
  NotifyMouseMotion(1, 1);
  EXPECT_EQ(Position(), (std::pair{344, 96}));
}

TEST_F(MouseDriverTest, ButtonMaskAndPollingTheHost) {
  NotifyMouseButtons(kLeftButton | kMiddleButton);
  EXPECT_EQ(MouseGetState().buttons, kLeftButton | kMiddleButton);
  NotifyMouseButtons(0xFF);
  EXPECT_EQ(MouseGetState().buttons, 7);
  NotifyMouseButtons(0);
  EXPECT_EQ(MouseGetState().buttons, 0);
  EXPECT_EQ(Host.inputPolls, 3u);  // each position read lets the host feed input
}

TEST_F(MouseDriverTest, WithoutADriverResetAnswersZeroAndNothingHappens) {
  fake_host::Reset(false);
  EXPECT_FALSE(MouseDriverInstalled());
  EXPECT_EQ(MouseReset(), 0);
  MouseSetHorizontalRange(5, 6);
  NotifyMouseButtons(kLeftButton);
  NotifyMousePosition(10, 10);
  const MouseState state = MouseGetState();
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(MouseHorizontalRange().minimum, 0);
  EXPECT_EQ(MouseHorizontalRange().maximum, 639);
}

}  // namespace
}  // namespace platform
