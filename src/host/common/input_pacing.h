// How a host paces the person's input to a program that polls for it. A wait
// for input sleeps until input comes or the light chaser's next step. Input
// the PC was given is read by the program only after a poll: it reads the mouse
// right after one and the keyboard right after the next (input::kWaitPass), so
// a change given at one poll has surely been read once the next has passed.
// Until then the host lets the program poll without sleeping. And since the program reads the
// buttons' state, not their history, a button's release waits until its press
// has been read, so a quick click whose press and release come together is
// still seen down.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "input/get_input.h"
#include "input/lights.h"
#include "platform/retrace.h"

namespace host {

// Until when a wait for input that starts at `micros` may sleep (input ends
// it earlier): to the light chaser's next step; while a button is down, to the
// next frame at most, where a held button's repeat may fall due
// (input/clicks.h).
inline std::uint64_t InputWaitEnd(std::uint64_t micros, bool buttonsDown) {
  const std::uint64_t lights = input::NextLightStep(micros);
  if (!buttonsDown) return lights;
  return std::min(lights, platform::FrameStart(platform::FrameAt(micros) + 1));
}

// Input given at one poll for input has been read once this many have passed
// (counting that one), wherever in the program's loop it fell: a whole pass of
// the reader's wait. The headless host holds a click's press as long.
inline constexpr std::uint64_t kPollsToReadInput = input::kWaitPass.size();

// The program's polls for input, and what they have had time to read. A press
// is different: the program acts on it at the poll after the one that read
// the mouse, and the poll after that reads the button again, as a second click
// when it is still held. So a press keeps the program polling until it has
// read the mouse (the driver counts its reads) and polled once more, and no
// longer. A program that never reads the mouse is given up on as for a key,
// one poll later.
class InputPolls {
 public:
  // A poll for input; `mouseReads`: the driver's count of the program's reads.
  void Count(std::uint64_t mouseReads) {
    ++polls_;
    if (press_ && mouseReads != press_->readsWhenGiven) ++press_->pollsSinceRead;
  }

  // The PC was given input at this poll.
  void Given() { given_ = polls_ + kPollsToReadInput; }
  // The same for the buttons; `pressed`: one went down.
  void GivenButtons(bool pressed, std::uint64_t mouseReads) {
    Given();
    if (pressed) press_ = Press{.giveUpAt = given_ + 1, .readsWhenGiven = mouseReads};
  }

  // Whether the program may not have read all it was given yet.
  bool Unread() const { return polls_ < given_ || (press_ && !PressRead()); }

  // Whether a button may go up now: its press has been read.
  bool MayRelease() const { return !press_ || PressRead(); }

 private:
  struct Press {
    std::uint64_t giveUpAt = 0;  // the poll by which a program that never reads the mouse is let be
    std::uint64_t readsWhenGiven = 0;
    std::uint64_t pollsSinceRead = 0;  // polls counted after the mouse was read
  };
  bool PressRead() const { return press_->pollsSinceRead >= 2 || polls_ >= press_->giveUpAt; }

  std::uint64_t polls_ = 0;
  std::uint64_t given_ = 0;  // the poll by which the last input given has been read
  std::optional<Press> press_;
};

}  // namespace host
