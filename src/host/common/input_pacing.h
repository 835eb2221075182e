// How a host paces the person's input to a program that polls for it. A wait
// for input sleeps until input comes or the light chaser's next step. Input
// the PC was given is read by the program only after a poll: it reads the mouse
// right after one and the keyboard right after the next, so a change given at
// one poll has surely been read once the next has passed, and acted on once
// the program has come back from one more. Until then the host lets the
// program poll without sleeping. And since the program reads the buttons'
// state, not their history, a button's release waits until its press has been
// read, so a quick click whose press and release come together is still seen
// down.
#pragma once

#include <cstdint>

#include "platform/retrace.h"

namespace host {

// The light chaser steps when the time of day crosses a half second, and the
// emulated day starts on a whole second.
inline constexpr std::uint64_t kLightTickMicros = 500'000;

// The first moment after `micros` at which the light chaser may step.
constexpr std::uint64_t NextLightTick(std::uint64_t micros) {
  return (micros / kLightTickMicros + 1) * kLightTickMicros;
}

// Until when a wait for input that starts at `micros` may sleep: the light
// chaser's next step. While a button is held down the program repeats its
// click at every pass of its loop (a held Up or Down button scrolls on), and
// then it is the next frame's start, so a held button scrolls with the retrace.
inline std::uint64_t InputWaitEnd(std::uint64_t micros, bool buttonsDown) {
  if (buttonsDown) return platform::FrameStart(platform::FrameAt(micros) + 1);
  return NextLightTick(micros);
}

// Input given at one poll for input has been read once this many have passed
// (counting that one), wherever in the program's loop it fell. The headless
// host holds a click's press as long.
inline constexpr std::uint64_t kPollsToReadInput = 2;

// The program's polls for input, and what they have had time to read.
class InputPolls {
 public:
  void Count() { ++polls_; }

  // The PC was given input at this poll; `pressed`: a button went down.
  void Given(bool pressed) {
    given_ = polls_ + kPollsToReadInput;
    if (pressed) pressed_ = given_;
  }

  // Whether the program may not have acted on all it was given yet.
  bool Pending() const { return polls_ <= given_; }

  // Whether a button may go up now: its press has been read.
  bool MayRelease() const { return polls_ >= pressed_; }

 private:
  std::uint64_t polls_ = 0;
  std::uint64_t given_ = 0;    // the poll by which the last input given has been read
  std::uint64_t pressed_ = 0;  // the same for the last press
};

}  // namespace host
