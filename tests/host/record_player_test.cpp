// The record player as the window and the page drive it: the clock moves a
// poll at a time, and at each poll the input due by then goes into the PC.
// What the devices took, and at which poll, is read through the input tap.
#include "host/common/record_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_tap.h"
#include "platform/pc.h"

namespace host {
namespace {

constexpr std::uint64_t kPollMicros = 1000;

struct Taken {
  std::uint64_t now = 0;
  std::vector<std::string> lines;
};
Taken Inputs;

void Take(const platform::ReceivedInput& input) {
  using Kind = platform::ReceivedInput::Kind;
  std::string line = input.kind == Kind::Key
                         ? (input.pressed ? "down " : "up ") + std::to_string(input.scanCode)
                     : input.kind == Kind::Pointer
                         ? "pointer " + std::to_string(input.x) + " " + std::to_string(input.y)
                         : "buttons " + std::to_string(input.buttons);
  Inputs.lines.push_back(line + " at " + std::to_string(Inputs.now));
}

class RecordPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::PowerOn({});
    Inputs = {};
    platform::SetInputTap(Take);
  }
  void TearDown() override {
    StopPlayback();
    platform::SetInputTap(nullptr);
  }

  // Polls from moment 0 on, `polls` times or until the record has played.
  static void Poll(int polls) {
    for (; polls > 0 && PlayingBack(); --polls, Inputs.now += kPollMicros) PlayDueInput(Inputs.now);
  }

  static void Start(std::string_view record) {
    const Script script = ParsePlayback(record);
    ASSERT_EQ(script.error, "");
    StartPlayback(script);
  }
};

// An input on a poll's moment goes in at that poll, not the next; one between
// two polls at the later of them, in the record's order.
TEST_F(RecordPlayerTest, InputGoesInAtThePollOfItsMomentOrTheFirstAfterIt) {
  Start(
      "locks ncs\n"
      "at 0\npointer 7 9\n"
      "at 0.005\ndown A\n"
      "at 0.0055\nup A\npress left\n"
      "at 0.006\nrelease left\n"
      "at 0.009999\ndown 0xE048\n");
  Poll(100);
  EXPECT_FALSE(PlayingBack());
  EXPECT_EQ(Inputs.lines, (std::vector<std::string>{"pointer 7 9 at 0", "down 30 at 5000",
                                                    "up 30 at 6000", "buttons 1 at 6000",
                                                    "buttons 0 at 6000", "down 57416 at 10000"}));
}

// Taking over lets go of what the record holds down, and drops the rest.
TEST_F(RecordPlayerTest, TakingOverReleasesWhatTheRecordHolds) {
  Start("locks ncs\nat 0.001\ndown A\ndown B\npress right\nat 0.002\nup A\nat 1\nup B\n");
  Poll(3);
  ASSERT_TRUE(PlayingBack());
  StopPlayback();
  EXPECT_FALSE(PlayingBack());
  Poll(2000);
  EXPECT_EQ(Inputs.lines,
            (std::vector<std::string>{"down 30 at 1000", "down 48 at 1000", "buttons 2 at 1000",
                                      "up 30 at 2000", "up 48 at 3000", "buttons 0 at 3000"}));
}

}  // namespace
}  // namespace host
