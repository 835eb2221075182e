// What the two threads of the window host hand each other, without a window:
// SDL is not started, so the main thread's wake-up is pushed nowhere.
#include "host/sdl/handover.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace host::sdl {
namespace {

using Clock = std::chrono::steady_clock;

class Handover : public testing::Test {
 protected:
  void SetUp() override { ResetHandover(); }
  void TearDown() override { ResetHandover(); }
};

RgbImage Picture(std::uint8_t shade) { return RgbImage{1, 1, {shade, shade, shade}}; }

TEST_F(Handover, TheNewestFrameAndLightsReplaceOnesNotYetTaken) {
  SendFrame(Picture(1), 0x10, false);
  SendFrame(Picture(2), 0x20, true);
  SendFrame(std::nullopt, 0x40, true);
  const WindowWork work = TakeWindowWork();
  ASSERT_TRUE(work.frame);
  EXPECT_EQ(work.frame->pixels[0], 2);
  EXPECT_EQ(work.lights, 0x40);
  EXPECT_TRUE(work.pointerDrawn);
  // Taken once: nothing new until something is sent, but the pointer's look stays.
  const WindowWork next = TakeWindowWork();
  EXPECT_FALSE(next.frame);
  EXPECT_FALSE(next.lights);
  EXPECT_TRUE(next.pointerDrawn);
}

TEST_F(Handover, StatusAndTheEndArriveWithTheFrame) {
  SendStatus("printing");
  SendEnded();
  const WindowWork work = TakeWindowWork();
  EXPECT_EQ(work.status, "printing");
  EXPECT_TRUE(work.ended);
}

TEST_F(Handover, InputArrivesInOrderOnce) {
  SendInput({.kind = PcInput::Kind::Key, .code = 0x1E, .down = true});
  SendInput({.kind = PcInput::Kind::Key, .code = 0x1E, .down = false});
  SendInput({.kind = PcInput::Kind::Buttons, .buttons = 1});
  const auto input = TakeInput();
  ASSERT_EQ(input.size(), 3u);
  EXPECT_TRUE(input[0].down);
  EXPECT_FALSE(input[1].down);
  EXPECT_EQ(input[2].kind, PcInput::Kind::Buttons);
  EXPECT_TRUE(TakeInput().empty());
}

// The bounds below only stop a hang: the waits must end on input or a close,
// long before their deadline.
constexpr auto kFarDeadline = std::chrono::seconds(30);

TEST_F(Handover, AWaitForInputEndsWhenInputIsSent) {
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SendInput({.kind = PcInput::Kind::Screenshot});
  });
  const auto start = Clock::now();
  WaitForInput(start + kFarDeadline);
  sender.join();
  EXPECT_LT(Clock::now() - start, kFarDeadline);
  EXPECT_EQ(TakeInput().size(), 1u);
}

TEST_F(Handover, AWaitForInputEndsWhenTheCloseIsAskedFor) {
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RequestClose();
  });
  const auto start = Clock::now();
  WaitForInput(start + kFarDeadline);
  closer.join();
  EXPECT_LT(Clock::now() - start, kFarDeadline);
  EXPECT_TRUE(CloseRequested());
}

TEST_F(Handover, AWaitForInputWithoutInputEndsAtItsDeadline) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(5);
  EXPECT_FALSE(WaitForInput(deadline));
  EXPECT_GE(Clock::now(), deadline);
}

TEST_F(Handover, APointerMoveEndsAWaitAndOnlyTheNewestPositionIsKept) {
  std::thread mover([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SendPointerPixel({10, 20, true});
    SendPointerPixel({30, 40, true});
  });
  EXPECT_TRUE(WaitForInput(Clock::now() + kFarDeadline));
  mover.join();
  EXPECT_TRUE(TakeInput().empty());
  EXPECT_EQ(PointerPixel(), (PicturePoint{30, 40, true}));
  // Taken: the same position again is no news.
  SendPointerPixel({30, 40, true});
  EXPECT_FALSE(WaitForInput(Clock::now()));
}

}  // namespace
}  // namespace host::sdl
