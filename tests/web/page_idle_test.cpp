// The page's host on a fake page (tests/web/fake_page.h): its idle on real
// time, with the page's clock faked. An event that comes while the program
// waits for input is given before that poll returns, a wait with nothing
// queued sleeps to the light chaser's next step, and after input the program's
// next polls do not give the browser its thread until the program has had
// them to read it.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "host/web/web_host.h"
#include "platform/host_seam.h"
#include "platform/input_tap.h"
#include "platform/pc.h"
#include "platform/retrace.h"
#include "tests/support/cases.h"
#include "tests/support/reader_wait.h"
#include "tests/web/fake_page.h"

namespace host::web {
namespace {

using platform::ReceivedInput;

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr int kUsageA = 0x04;

std::vector<ReceivedInput> Received;
void Tap(const ReceivedInput& input) { Received.push_back(input); }

class PageIdle : public testing::Test {
 protected:
  void SetUp() override {
    fake_page::Reset();
    Received.clear();
    StartPage({.pointerSpanX = 304, .pointerSpanY = 184});
    platform::PowerOn(BeginRun({}));
    // Graphics: no text cursor blinks, so only input and the lights end a wait.
    platform::SetVideoMode(platform::VideoMode::Graphics320x200);
    platform::SetInputTap(Tap);
  }
  void TearDown() override { platform::SetInputTap(nullptr); }

  // The program's polls for input until one gives the browser its thread, at
  // most `limit`; how many returned without.
  static int PollsBeforeASleep(int limit) {
    const std::size_t sleeps = fake_page::Page().sleeps.size();
    for (int polls = 0; polls < limit; ++polls) {
      host::Idle(IdleReason::Input, kNever);
      if (fake_page::Page().sleeps.size() > sleeps) return polls;
    }
    return limit;
  }
};

struct EventCase {
  const char* what;
  PageEvent event;
  ReceivedInput::Kind kind;
};
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.what; }

class EventForAWaitingProgram : public PageIdle, public testing::WithParamInterface<EventCase> {};

TEST_P(EventForAWaitingProgram, IsGivenBeforeThePollThatWaitedReturns) {
  auto& page = fake_page::Page();
  const double start = page.millis;
  page.scheduled.push_back({start + 20, GetParam().event});
  host::Idle(IdleReason::Input, kNever);
  // The sleep was to last until the light chaser's next step; the event ended it.
  ASSERT_EQ(page.sleeps.size(), 1u);
  EXPECT_DOUBLE_EQ(page.sleeps[0], start + 500);
  EXPECT_DOUBLE_EQ(page.millis, start + 20);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    PageIdle, EventForAWaitingProgram,
    testing::Values(EventCase{"key", {EventKind::Key, kUsageA, 1}, ReceivedInput::Kind::Key},
                    EventCase{"button", {EventKind::Buttons, 1}, ReceivedInput::Kind::Buttons},
                    EventCase{"pointer move (a touch moves it too)",
                              {EventKind::Pointer, 100, 50, 1},
                              ReceivedInput::Kind::Pointer}));

TEST_F(PageIdle, ThePollsThatReadAnEventDoNotSleepAndThenTheWaitSleepsAgain) {
  auto& page = fake_page::Page();
  page.queue.push_back({EventKind::Pointer, 10, 10, 1});
  const int afterMove = PollsBeforeASleep(10);
  EXPECT_GE(afterMove, 2);
  EXPECT_LT(afterMove, 10);
  EXPECT_EQ(Received.size(), 1u);
  // The wait that follows sleeps to the next step of the lights, not at once
  // again, once a whole pass has looked at the step it woke at.
  const double from = page.sleeps.back();
  EXPECT_EQ(PollsBeforeASleep(10), 2);
  EXPECT_GT(page.sleeps.back(), from);
}

class APressEndingASleep : public PageIdle,
                           public testing::WithParamInterface<test_support::PressCase> {};

TEST_P(APressEndingASleep, IsActedOnBeforeTheNextSleepAndThenPolledEveryFrameWhileHeld) {
  auto& page = fake_page::Page();
  const double start = page.millis;  // the run's clock is 0 here
  page.scheduled.push_back({page.millis + 20, {EventKind::Buttons, 1}});
  if (GetParam().atKeyboard) platform::KeyPressed();  // the pass before, which sleeps
  EXPECT_TRUE(test_support::WaitLikeTheReader(10).clicked);
  EXPECT_EQ(page.sleeps.size(), 1u) << "slept again before the program could act";
  // The finger rests on the button: a wait sleeps to the next frame at most,
  // where the program's repeat may fall due (input/clicks.h).
  for (const std::uint64_t now : {25'000u, 480'000u}) {
    page.millis = start + static_cast<double>(now) / 1000;
    const std::size_t slept = page.sleeps.size();
    EXPECT_TRUE(test_support::WaitLikeTheReader(1).clicked);
    ASSERT_GT(page.sleeps.size(), slept);
    const auto frameEnd = platform::FrameStart(platform::FrameAt(now) + 1);
    EXPECT_NEAR(page.sleeps[slept], start + static_cast<double>(frameEnd) / 1000, 1e-3) << now;
  }
  // The chaser's step at half a second: a whole pass looks at it unslept.
  page.millis = start + 520;
  const std::size_t beforeStep = page.sleeps.size();
  test_support::WaitLikeTheReader(1);
  EXPECT_EQ(page.sleeps.size(), beforeStep);
  // Held across the lights' step, the step comes first when it falls within
  // the frame (at one second, 1.2 ms after the frame's start).
  const std::uint64_t before = platform::FrameStart(platform::FrameAt(1'000'000));
  page.millis = start + static_cast<double>(before) / 1000;
  const std::size_t slept = page.sleeps.size();
  test_support::WaitLikeTheReader(1);
  ASSERT_GT(page.sleeps.size(), slept);
  EXPECT_NEAR(page.sleeps[slept], start + 1000, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(PageIdle, APressEndingASleep,
                         testing::ValuesIn(test_support::kPressCases));

}  // namespace
}  // namespace host::web
