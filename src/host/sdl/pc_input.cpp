#include "host/sdl/pc_input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/common/input_pacing.h"
#include "host/common/pointer_units.h"
#include "host/common/record_player.h"
#include "host/sdl/handover.h"
#include "host/sdl/screenshots.h"
#include "host/sdl/window.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace host::sdl {
namespace {

struct PcInputState {
  std::vector<std::uint16_t> heldCodes;  // make codes the program was told are down
  std::uint8_t buttons = 0;
  InputPolls polls;
  std::deque<PcInput> waiting;          // sent, not yet given
  std::optional<PicturePoint> pointer;  // the pixel the driver's position was last put under
};
PcInputState State;

void FeedKey(std::uint16_t code, bool down) {
  auto& held = State.heldCodes;
  const auto place = std::find(held.begin(), held.end(), code);
  if (down) {
    if (place == held.end()) held.push_back(code);
  } else {
    // A key let go while the window lost the keyboard was already released.
    if (place == held.end()) return;
    held.erase(place);
  }
  State.polls.Given();
  platform::NotifyKey(code, down);
}

void FeedButtons(std::uint8_t buttons) {
  State.polls.GivenButtons((buttons & ~State.buttons) != 0, platform::MouseStateReads());
  State.buttons = buttons;
  platform::NotifyMouseButtons(buttons);
}

// A key going down or a button pressed: a person who wants the reader back.
bool TakesOver(const PcInput& input) {
  return (input.kind == PcInput::Kind::Key && input.down) ||
         (input.kind == PcInput::Kind::Buttons && (input.buttons & ~State.buttons) != 0);
}

// Puts the mouse driver's position under the person's pointer.
void SyncPointer() {
  const auto pixel = PointerPixel();
  if (!platform::MouseDriverInstalled() || !pixel) return;
  if (pixel != State.pointer) State.polls.Given();
  State.pointer = pixel;
  const WindowSettings& settings = Settings();
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel->x), settings.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel->y), settings.pointerSpanY,
                         platform::MouseVerticalRange()));
}

// Gives the waiting input in order, up to a release whose press the program
// has not read yet; true when a key or a button went.
bool GiveWaiting() {
  bool keysOrButtons = false;
  for (; !State.waiting.empty(); State.waiting.pop_front()) {
    const PcInput& input = State.waiting.front();
    if (PlayingBack() && TakesOver(input)) {
      // The key or click that takes over only ends the playback.
      StopPlayback();
      continue;
    }
    const bool person = input.kind == PcInput::Kind::Key || input.kind == PcInput::Kind::Buttons;
    if (PlayingBack() && person) continue;
    switch (input.kind) {
      case PcInput::Kind::Key: FeedKey(input.code, input.down); break;
      case PcInput::Kind::Buttons:
        if ((State.buttons & ~input.buttons) != 0 && !State.polls.MayRelease())
          return keysOrButtons;
        FeedButtons(input.buttons);
        break;
      case PcInput::Kind::ReleaseAll: ReleaseHeldKeys(); break;
      case PcInput::Kind::Screenshot: SaveScreenshotNow(); break;
    }
    keysOrButtons = keysOrButtons || person;
  }
  return keysOrButtons;
}

}  // namespace

void ResetPcInput() { State = PcInputState{}; }

bool FeedInput(bool inputPoll) {
  if (inputPoll) State.polls.Count(platform::MouseStateReads());
  for (const PcInput& input : TakeInput()) State.waiting.push_back(input);
  const bool keysOrButtons = GiveWaiting();
  // The record played back moves the pointer until the person takes over.
  if (!PlayingBack()) SyncPointer();
  return keysOrButtons;
}

bool InputPending() { return State.polls.Unread() || !State.waiting.empty(); }

bool ButtonsDown() { return State.buttons != 0; }

void ReleaseHeldKeys() {
  for (const std::uint16_t code : State.heldCodes) platform::NotifyKey(code, false);
  State.heldCodes.clear();
  if (State.buttons != 0) FeedButtons(0);
}

}  // namespace host::sdl
