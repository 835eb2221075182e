#include "input/clicks.h"

#include "platform/mouse_driver.h"
#include "platform/retrace.h"

namespace input {
namespace {

struct ClickState {
  bool down = false;
  std::uint32_t presses = 0;       // presses the polls have seen
  std::uint32_t pressClicked = 0;  // the press the last click came from
  std::uint64_t pressedAt = 0;
  std::uint64_t clickFrame = 0;  // the frame of the last click
};
ClickState State;

}  // namespace

void ResetClicks() { State = ClickState{}; }

void NoteButtons(bool down, std::uint64_t micros) {
  if (down && !State.down) {
    ++State.presses;
    State.pressedAt = micros;
  }
  State.down = down;
}

bool TakeClick(std::uint64_t micros) {
  if (platform::MouseHeldButtons() == platform::HeldButtons::EveryPass) return true;
  const std::uint64_t frame = platform::FrameAt(micros);
  if (State.pressClicked != State.presses) {
    State.pressClicked = State.presses;
  } else if (micros - State.pressedAt < kClickRepeatDelayMicros || frame == State.clickFrame) {
    return false;
  }
  State.clickFrame = frame;
  return true;
}

}  // namespace input
