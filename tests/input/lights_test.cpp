#include "input/lights.h"

#include <gtest/gtest.h>

#include <string>

#include "input/get_input.h"
#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "tests/input/input_fixture.h"
#include "tests/support/cases.h"

namespace input_test {
namespace {

// The lock states as the chaser's patterns write them: Num, Caps, Scroll.
std::string Pattern(std::uint8_t flags) {
  std::string s;
  s += (flags & input::kNumLock) ? '1' : '0';
  s += (flags & input::kCapsLock) ? '1' : '0';
  s += (flags & input::kScrollLock) ? '1' : '0';
  return s;
}

TEST_F(InputTest, TheChaserRunsItsFourteenPatternsInVirtualTime) {
  // The clock starts on a whole second, so the first step comes at half a second.
  const std::uint64_t statusBefore = platform::KeyboardStatusCalls();
  fake_host::KeyAt(fake_host::Host.inputPolls + 7600, kLetterA);
  // Each poll of the wait is a millisecond: 7.6 s cross 15 half-second boundaries.
  input::GetInput();
  const std::uint64_t statusCalls = platform::KeyboardStatusCalls() - statusBefore;
  EXPECT_EQ(input::Lights.Step, 0);  // 15 steps: 0..13, then round to 0
  EXPECT_EQ(statusCalls, 15u * 3u);  // three lock writes a step, each refreshing the lights
}

TEST_F(InputTest, TheLightsShowTheSequenceSCsNcsNcNNNcNcsCsSCNCS) {
  platform::TakeLightChanges();
  std::vector<std::string> shown;
  for (int step = 0; step < 15; ++step) {
    // 520 polls of 1 ms: each call crosses exactly one half-second boundary.
    fake_host::KeyAt(fake_host::Host.inputPolls + 520, kLetterA);
    input::GetInput();
    shown.push_back(Pattern(platform::KeyboardLights()));
  }
  const std::vector<std::string> expected = {"001", "011", "111", "110", "100", "100", "110", "111",
                                             "011", "001", "010", "100", "010", "001", "001"};
  EXPECT_EQ(shown, expected);
}

TEST_F(InputTest, NothingStepsWhileTheProgramIsBusyElsewhere) {
  platform::TakeLightChanges();
  fake_host::Host.micros += 5'000'000;  // five seconds of work outside GetInput
  EXPECT_TRUE(platform::TakeLightChanges().empty());
  EXPECT_EQ(input::Lights.Step, -1);
  // Back in the wait: one step at the next boundary, not ten to catch up.
  fake_host::KeyAt(fake_host::Host.inputPolls + 600, kLetterA);
  input::GetInput();
  EXPECT_EQ(input::Lights.Step, 0);
}

struct TickCase {
  int firstHundredths;
  int secondHundredths;
  bool steps;
  friend void PrintTo(const TickCase& c, std::ostream* out) {
    test_support::PrintFields(out, c.firstHundredths, c.secondHundredths, c.steps);
  }
};

class Ticks : public InputTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(Ticks, AStepNeedsAHalfSecondBoundary) {
  const TickCase& c = GetParam();
  fake_host::Host.micros = c.firstHundredths * 10'000ull;
  input::TickChanged();
  fake_host::Host.micros =
      (c.secondHundredths < c.firstHundredths ? 1'000'000ull : 0) + c.secondHundredths * 10'000ull;
  EXPECT_EQ(input::TickChanged(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Ticks,
                         ::testing::Values(TickCase{10, 40, false}, TickCase{49, 50, true},
                                           TickCase{99, 0, true}, TickCase{50, 99, false}));

TEST_F(InputTest, CapsLockFromTheChaserChangesWhatALetterBecomes) {
  // Step 1 ("011") switches Caps Lock on; an "h" typed then arrives as "H", 72.
  input::Lights.Step = 0;
  input::Lights.LastTick = 1;
  fake_host::KeyAt(fake_host::Host.inputPolls + 2, kLetterH);
  EXPECT_EQ(input::GetInput(), 72);
  EXPECT_EQ(input::Lights.Step, 1);
}

TEST_F(InputTest, LightOnAndOffChangeOneBitAndRefreshTheLights) {
  platform::KeyboardFlags() = 0x03;  // both Shift keys held
  const std::uint64_t before = platform::KeyboardStatusCalls();
  input::LightOn(input::kNumLock);
  input::LightOff(input::kScrollLock);
  EXPECT_EQ(platform::KeyboardFlags(), 0x23);
  EXPECT_EQ(platform::KeyboardLights(), 0x20);
  EXPECT_EQ(platform::KeyboardStatusCalls() - before, 2u);
}

}  // namespace
}  // namespace input_test
