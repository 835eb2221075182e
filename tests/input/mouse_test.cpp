#include "input/mouse.h"

#include <gtest/gtest.h>

#include "platform/mouse_driver.h"
#include "tests/input/input_fixture.h"
#include "tests/support/cases.h"

namespace input_test {
namespace {

struct Scaling {
  int ux, uy;
  int x, y;
  friend void PrintTo(const Scaling& c, std::ostream* out) {
    test_support::PrintFields(out, c.ux, c.uy, c.x, c.y);
  }
};

class MouseScaling : public InputTest, public ::testing::WithParamInterface<Scaling> {};

TEST_P(MouseScaling, DriverUnitsBecomeThePointersCorner) {
  const Scaling& s = GetParam();
  platform::NotifyMousePosition(s.ux, s.uy);
  input::PollMouse();
  EXPECT_EQ(input::Mouse.X, s.x);
  EXPECT_EQ(input::Mouse.Y, s.y);
  EXPECT_FALSE(input::Mouse.Clicked);
}

INSTANTIATE_TEST_SUITE_P(Corners, MouseScaling,
                         ::testing::Values(Scaling{0, 0, 0, 0}, Scaling{758, 758, 304, 184},
                                           Scaling{379, 379, 152, 92}, Scaling{757, 757, 303, 183},
                                           Scaling{2, 4, 0, 0}, Scaling{3, 5, 1, 1},
                                           // beyond the range the driver clamps
                                           Scaling{5000, 5000, 304, 184}));

TEST_F(InputTest, ConfigureSetsTheRangesAndOneUnitAMickey) {
  EXPECT_EQ(platform::MouseHorizontalRange().maximum, 758);
  EXPECT_EQ(platform::MouseVerticalRange().maximum, 758);
  platform::NotifyMousePosition(0, 0);
  platform::NotifyMouseMotion(100, 40);
  const platform::MouseState state = platform::MouseGetState();
  EXPECT_EQ(state.x, 100);
  EXPECT_EQ(state.y, 40);
}

TEST_F(InputTest, DetectFollowsTheDriver) {
  EXPECT_TRUE(input::Mouse.Present);
  SetUpPc(false);
  EXPECT_FALSE(input::Mouse.Present);
}

TEST(PointerFromDriver, IsTheTruncatedQuotient) {
  for (int u = 0; u <= 758; ++u) {
    EXPECT_EQ(input::PointerFromDriver(static_cast<std::uint16_t>(u), 304),
              static_cast<int>(u / 758.0 * 304.0));
    EXPECT_EQ(input::PointerFromDriver(static_cast<std::uint16_t>(u), 184),
              static_cast<int>(u / 758.0 * 184.0));
  }
}

}  // namespace
}  // namespace input_test
