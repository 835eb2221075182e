// A button held down, on the fake host's clock (a millisecond a poll, two
// polls a pass of the wait): the reader asks GetInput again at once after each
// click, as it does when it scrolls, and the test notes the moment of each click.
#include "input/clicks.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/get_input.h"
#include "input/lights.h"
#include "input/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/retrace.h"
#include "tests/input/input_fixture.h"

namespace input_test {
namespace {

using fake_host::Host;

constexpr std::uint8_t kLeft = platform::kLeftButton;
constexpr std::uint64_t kMilli = 1000;
constexpr std::uint16_t kKeyOne = 0x02;  // "1", whatever the lights do to Caps Lock

class HeldButton : public InputTest {
 protected:
  // The press's moment: the poll that gives it, as a millisecond from now.
  std::uint64_t ButtonsAtMilli(std::uint64_t milli, std::uint8_t buttons) {
    fake_host::ButtonsAt(Host.inputPolls + milli, buttons);
    return Host.micros + milli * kMilli;
  }
  // The moments of the clicks GetInput gives until a key, typed `milli`
  // milliseconds from now, ends the reading.
  std::vector<std::uint64_t> ClicksUntilKeyAt(std::uint64_t milli) {
    fake_host::KeyAt(Host.inputPolls + milli, kKeyOne);
    std::vector<std::uint64_t> clicks;
    while (input::GetInput() != '1' || input::Mouse.Clicked) clicks.push_back(Host.micros);
    return clicks;
  }
};

TEST_F(HeldButton, AClickIsOneClickHoweverLongTheButtonRestsUnderTheDelay) {
  platform::NotifyMousePosition(UnitsForX(30), UnitsForY(170));
  const std::uint64_t pressed = ButtonsAtMilli(10, kLeft);
  ButtonsAtMilli(10 + 480, 0);
  const auto clicks = ClicksUntilKeyAt(600);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_LE(clicks[0] - pressed, 2 * kMilli);  // at the pass that read the press
}

TEST_F(HeldButton, AfterTheDelayAHeldButtonClicksOnceAFrame) {
  const std::uint64_t pressed = ButtonsAtMilli(10, kLeft);
  const std::uint64_t released = ButtonsAtMilli(10 + 1000, 0);
  const auto clicks = ClicksUntilKeyAt(1100);
  ASSERT_GE(clicks.size(), 3u);
  EXPECT_GE(clicks[1], pressed + input::kClickRepeatDelayMicros);
  EXPECT_LE(clicks[1], pressed + input::kClickRepeatDelayMicros + 2 * kMilli);
  for (std::size_t i = 2; i < clicks.size(); ++i) {
    EXPECT_EQ(platform::FrameAt(clicks[i]), platform::FrameAt(clicks[i - 1]) + 1) << i;
  }
  const std::uint64_t frames = platform::FrameAt(released) - platform::FrameAt(clicks[1]);
  EXPECT_NEAR(static_cast<double>(clicks.size() - 2), static_cast<double>(frames), 1);
}

TEST_F(HeldButton, APressAfterAReleaseClicksAtOnceAndWaitsItsOwnDelay) {
  ButtonsAtMilli(10, kLeft);
  ButtonsAtMilli(300, 0);
  const std::uint64_t again = ButtonsAtMilli(400, kLeft);
  ButtonsAtMilli(800, 0);
  // The first press's delay would have ended at 510 ms; the second's ends at
  // 900, after its release.
  const auto clicks = ClicksUntilKeyAt(1000);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_LE(clicks[1] - again, 2 * kMilli);
}

TEST_F(HeldButton, MovingThePointerDuringAHoldClicksNothing) {
  ButtonsAtMilli(10, kLeft);
  for (int step = 1; step < 30; ++step)
    fake_host::MouseAt(Host.inputPolls + 10 + step * 10, step * 5, 40);
  ButtonsAtMilli(310, 0);
  EXPECT_EQ(ClicksUntilKeyAt(400).size(), 1u);
  EXPECT_EQ(input::Mouse.X, input::PointerFromDriver(29 * 5, input::kPointerMaxX));
}

TEST_F(HeldButton, TheLightsStepEveryHalfSecondWhileAButtonIsHeld) {
  // The clock starts on a whole second: 0.01 s to 1.31 s cross two steps.
  ButtonsAtMilli(10, kLeft);
  ButtonsAtMilli(1300, 0);
  ClicksUntilKeyAt(1310);
  EXPECT_EQ(input::Lights.Step, 1);
}

TEST_F(HeldButton, APcPoweredOnForEveryPassClicksAtEveryCall) {
  platform::InstallMouseDriver(true, platform::HeldButtons::EveryPass);
  input::DetectMouse();
  input::ConfigureMouse();
  ButtonsAtMilli(10, kLeft);
  ButtonsAtMilli(110, 0);
  // Two polls a call: about fifty clicks in a tenth of a second.
  EXPECT_NEAR(static_cast<double>(ClicksUntilKeyAt(200).size()), 50, 2);
}

}  // namespace
}  // namespace input_test
