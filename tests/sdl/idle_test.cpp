// The window host's idle on a fake clock, without a display (SDL's dummy video
// driver). The test plays the main thread: it sends input before a poll, or
// while the PC's thread sleeps at a chosen moment of the fake clock, and reads
// what the emulated devices received through the input tap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "host/common/pointer_units.h"
#include "host/sdl/handover.h"
#include "host/sdl/pc_clock.h"
#include "host/sdl/sdl_host.h"
#include "platform/host_seam.h"
#include "platform/input_tap.h"
#include "platform/mouse_driver.h"
#include "platform/pc.h"
#include "tests/support/reader_wait.h"

namespace host::sdl {
namespace {

using platform::ReceivedInput;

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kSpanX = 304;
constexpr std::uint32_t kSpanY = 184;
constexpr std::uint16_t kScanA = 0x1E;

struct FakeClock {
  std::uint64_t now = 0;
  std::vector<std::uint64_t> sleeps;  // until when each sleep was to last
  // What the main thread sends during the first sleep that lasts past `sendAt`.
  std::function<void()> send;
  std::uint64_t sendAt = 0;
};
FakeClock Fake;
std::vector<ReceivedInput> Received;

std::uint64_t FakeNow() { return Fake.now; }

bool FakeSleep(std::uint64_t until) {
  Fake.sleeps.push_back(until);
  if (Fake.send && Fake.sendAt < until) {
    Fake.now = std::max(Fake.now, Fake.sendAt);
    std::exchange(Fake.send, {})();
  } else {
    Fake.now = until;
  }
  // A deadline already past: the hand-over says at once whether input came.
  return WaitForInput(std::chrono::steady_clock::time_point{});
}

void Tap(const ReceivedInput& input) { Received.push_back(input); }

class WindowIdle : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto error = OpenWindow({.pointerSpanX = kSpanX, .pointerSpanY = kSpanY});
    ASSERT_FALSE(error) << *error;
    platform::PowerOn({});
    // Graphics: no text cursor blinks, so only input and the lights end a wait.
    platform::SetVideoMode(platform::VideoMode::Graphics320x200);
    Fake = FakeClock{.now = 1000};
    Received.clear();
    UsePcClock({FakeNow, FakeSleep});
    platform::SetInputTap(Tap);
  }
  void TearDown() override {
    platform::SetInputTap(nullptr);
    CloseWindow();
  }

  // The program's polls for input until one sleeps, at most `limit`; how many
  // returned without sleeping.
  static int PollsBeforeASleep(int limit) {
    const std::size_t sleeps = Fake.sleeps.size();
    for (int polls = 0; polls < limit; ++polls) {
      host::Idle(IdleReason::Input, kNever);
      if (Fake.sleeps.size() > sleeps) return polls;
    }
    return limit;
  }
};

PicturePoint Pixel(int x, int y) { return {x, y, true}; }

// The driver's position for a picture pixel, with the driver's default ranges.
std::pair<std::uint16_t, std::uint16_t> DriverPosition(int x, int y) {
  return {static_cast<std::uint16_t>(DriverUnitForPixel(static_cast<std::uint32_t>(x), kSpanX,
                                                        platform::MouseHorizontalRange())),
          static_cast<std::uint16_t>(DriverUnitForPixel(static_cast<std::uint32_t>(y), kSpanY,
                                                        platform::MouseVerticalRange()))};
}

struct SentCase {
  const char* what;
  std::function<void()> send;
  ReceivedInput::Kind kind;
};
void PrintTo(const SentCase& c, std::ostream* out) { *out << c.what; }

class InputToAWaitingProgram : public WindowIdle, public testing::WithParamInterface<SentCase> {};

TEST_P(InputToAWaitingProgram, IsGivenBeforeThePollThatWaitedReturns) {
  Fake.send = GetParam().send;
  Fake.sendAt = 20'000;
  host::Idle(IdleReason::Input, kNever);
  // The wait was for the light chaser's next step, and the input ended it there and then.
  ASSERT_EQ(Fake.sleeps.size(), 1u);
  EXPECT_EQ(Fake.sleeps[0], 500'000u);
  EXPECT_EQ(Fake.now, 20'000u);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    WindowIdle, InputToAWaitingProgram,
    testing::Values(
        SentCase{"key",
                 [] { SendInput({.kind = PcInput::Kind::Key, .code = kScanA, .down = true}); },
                 ReceivedInput::Kind::Key},
        SentCase{"button", [] { SendInput({.kind = PcInput::Kind::Buttons, .buttons = 1}); },
                 ReceivedInput::Kind::Buttons},
        SentCase{"pointer move", [] { SendPointerPixel(Pixel(100, 50)); },
                 ReceivedInput::Kind::Pointer}));

TEST_F(WindowIdle, AWaitForInputWithNothingSentSleepsUntilTheLightChasersNextStep) {
  host::Idle(IdleReason::Input, kNever);
  // Woken at the step, the program polls a whole pass before it sleeps again:
  // its chaser, which looks at the clock after the mouse, sees the step.
  EXPECT_EQ(PollsBeforeASleep(5), 2);
  EXPECT_EQ(Fake.sleeps, (std::vector<std::uint64_t>{500'000, 1'000'000}));
  EXPECT_TRUE(Received.empty());
}

class APressEndingASleep : public WindowIdle,
                           public testing::WithParamInterface<test_support::PressCase> {};

TEST_P(APressEndingASleep, IsActedOnBeforeTheNextSleepAndThenPolledEveryFrameWhileHeld) {
  Fake.send = [] { SendInput({.kind = PcInput::Kind::Buttons, .buttons = 1}); };
  Fake.sendAt = 20'000;
  if (GetParam().atKeyboard) platform::KeyPressed();  // the pass before, which sleeps
  EXPECT_TRUE(test_support::WaitLikeTheReader(10).clicked);
  EXPECT_EQ(Fake.sleeps.size(), 1u) << "slept again before the program could act";
  // The finger rests on the button: a wait sleeps to the next frame at most,
  // where the program's repeat may fall due (input/clicks.h).
  for (const std::uint64_t now : {25'000u, 480'000u}) {
    Fake.now = now;
    const std::size_t slept = Fake.sleeps.size();
    EXPECT_TRUE(test_support::WaitLikeTheReader(1).clicked);
    ASSERT_GT(Fake.sleeps.size(), slept);
    EXPECT_EQ(Fake.sleeps[slept], platform::FrameStart(platform::FrameAt(now) + 1)) << now;
  }
  // The chaser's step at half a second: a whole pass looks at it unslept.
  Fake.now = 520'000;
  const std::size_t beforeStep = Fake.sleeps.size();
  test_support::WaitLikeTheReader(1);
  EXPECT_EQ(Fake.sleeps.size(), beforeStep);
  // Held across the lights' step, the step comes first when it falls within
  // the frame (at one second, 1.2 ms after the frame's start).
  Fake.now = platform::FrameStart(platform::FrameAt(1'000'000));
  ASSERT_LT(Fake.now, 1'000'000u);
  const std::size_t slept = Fake.sleeps.size();
  test_support::WaitLikeTheReader(1);
  ASSERT_GT(Fake.sleeps.size(), slept);
  EXPECT_EQ(Fake.sleeps[slept], 1'000'000u);
}

INSTANTIATE_TEST_SUITE_P(WindowIdle, APressEndingASleep,
                         testing::ValuesIn(test_support::kPressCases));

TEST_F(WindowIdle, ThePollsThatReadInputDoNotSleepAndThenTheWaitSleepsAgain) {
  SendInput({.kind = PcInput::Kind::Key, .code = kScanA, .down = true});
  // The program reads the mouse after one poll and the keyboard after the next.
  const int afterKey = PollsBeforeASleep(10);
  EXPECT_GE(afterKey, 2);
  EXPECT_LT(afterKey, 10);
  ASSERT_EQ(Received.size(), 1u);
  // That sleep ended at the chaser's step: a whole pass looks at it first.
  EXPECT_EQ(PollsBeforeASleep(2), 2);
  // A pointer move that ends a sleep is given at that poll, and the next does not sleep.
  Fake.now = 600'000;
  Fake.send = [] { SendPointerPixel(Pixel(10, 10)); };
  Fake.sendAt = 700'000;
  host::Idle(IdleReason::Input, kNever);
  EXPECT_EQ(Fake.now, 700'000u);
  const int afterMove = PollsBeforeASleep(10);
  EXPECT_GE(afterMove, 1);
  EXPECT_LT(afterMove, 10);
  EXPECT_EQ(Received.size(), 2u);
}

TEST_F(WindowIdle, PointerMovesCoalesceToTheNewestAndGoInOrderBehindAQuickClick) {
  SendPointerPixel(Pixel(10, 10));
  SendPointerPixel(Pixel(20, 20));
  SendInput({.kind = PcInput::Kind::Buttons, .buttons = 1});
  SendPointerPixel(Pixel(30, 30));
  SendInput({.kind = PcInput::Kind::Buttons, .buttons = 0});
  SendInput({.kind = PcInput::Kind::Key, .code = kScanA, .down = true});
  std::vector<std::pair<int, ReceivedInput>> seen;  // the poll, what arrived
  for (int poll = 1; poll <= 5; ++poll) {
    platform::MouseGetState();
    for (const ReceivedInput& input : std::exchange(Received, {})) seen.emplace_back(poll, input);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].second.kind, ReceivedInput::Kind::Buttons);
  EXPECT_EQ(seen[0].second.buttons, 1);
  // The press stays down for the program's next poll; the key waits behind the
  // release, and the newest pointer position, taken after them, behind the key.
  EXPECT_EQ(seen[1].first, 3);
  EXPECT_EQ(seen[1].second.kind, ReceivedInput::Kind::Buttons);
  EXPECT_EQ(seen[1].second.buttons, 0);
  EXPECT_EQ(seen[2].first, 3);
  EXPECT_EQ(seen[2].second.kind, ReceivedInput::Kind::Key);
  EXPECT_EQ(seen[3].first, 3);
  EXPECT_EQ(seen[3].second.kind, ReceivedInput::Kind::Pointer);
  EXPECT_EQ(std::pair(seen[3].second.x, seen[3].second.y), DriverPosition(30, 30));
}

}  // namespace
}  // namespace host::sdl
