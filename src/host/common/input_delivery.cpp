#include "host/common/input_delivery.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "host/common/input_pacing.h"
#include "host/common/pointer_units.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace host {
namespace {

using Pixel = std::pair<std::uint32_t, std::uint32_t>;

struct DeliveryState {
  std::uint32_t spanX = 0;
  std::uint32_t spanY = 0;
  std::deque<PcInput> waiting;          // queued, not yet given
  std::vector<std::uint16_t> heldKeys;  // make codes the program was told are down
  std::uint8_t buttons = 0;
  InputPolls polls;
  std::uint64_t nextLightStep = 0;  // as the last poll for input saw it; 0 before the first
  std::optional<Pixel> pointer;     // the person's
  std::optional<Pixel> given;       // the pixel the driver's position was last put under
};
DeliveryState State;

void GiveKey(std::uint16_t code, bool down) {
  auto& held = State.heldKeys;
  const auto place = std::find(held.begin(), held.end(), code);
  if (down) {
    if (place == held.end()) held.push_back(code);
  } else {
    // A key let go while the host had lost the keyboard was already released.
    if (place == held.end()) return;
    held.erase(place);
  }
  State.polls.Given();
  platform::NotifyKey(code, down);
}

void GiveButtons(std::uint8_t buttons) {
  State.polls.GivenButtons((buttons & ~State.buttons) != 0, platform::MouseStateReads());
  State.buttons = buttons;
  platform::NotifyMouseButtons(buttons);
}

void ReleaseHeld() {
  for (const std::uint16_t code : State.heldKeys) platform::NotifyKey(code, false);
  State.heldKeys.clear();
  if (State.buttons != 0) GiveButtons(0);
}

// A key going down or a button pressed: a person who wants the reader back.
bool TakesOver(const PcInput& input) {
  return (input.kind == PcInput::Kind::Key && input.down) ||
         (input.kind == PcInput::Kind::Buttons && (input.buttons & ~State.buttons) != 0);
}

// Puts the mouse driver's position under the person's pointer, from the
// driver's ranges as the program set them now.
void SyncPointer() {
  if (!platform::MouseDriverInstalled() || !State.pointer) return;
  if (State.pointer != State.given) State.polls.Given();
  State.given = State.pointer;
  platform::NotifyMousePosition(
      DriverUnitForPixel(State.pointer->first, State.spanX, platform::MouseHorizontalRange()),
      DriverUnitForPixel(State.pointer->second, State.spanY, platform::MouseVerticalRange()));
}

// Gives the waiting input in order, up to a release whose press the program
// has not read yet; true when a key or a button went.
bool GiveWaiting() {
  bool keysOrButtons = false;
  for (; !State.waiting.empty(); State.waiting.pop_front()) {
    const PcInput& input = State.waiting.front();
    const bool person = input.kind == PcInput::Kind::Key || input.kind == PcInput::Kind::Buttons;
    if (person && ReplayHoldsInput()) {
      // The key or click that takes over only ends the playback.
      if (TakesOver(input)) TakeOverReplay();
      continue;
    }
    switch (input.kind) {
      case PcInput::Kind::Key: GiveKey(input.code, input.down); break;
      case PcInput::Kind::Buttons:
        if ((State.buttons & ~input.buttons) != 0 && !State.polls.MayRelease())
          return keysOrButtons;
        GiveButtons(input.buttons);
        break;
      case PcInput::Kind::Pointer: State.pointer = Pixel{input.x, input.y}; break;
      case PcInput::Kind::ReleaseAll: ReleaseHeld(); break;
      case PcInput::Kind::Screenshot: TakeAskedScreenshot(); break;
    }
    keysOrButtons = keysOrButtons || person;
  }
  return keysOrButtons;
}

}  // namespace

void ResetInputDelivery(std::uint32_t pointerSpanX, std::uint32_t pointerSpanY) {
  State = DeliveryState{.spanX = pointerSpanX, .spanY = pointerSpanY};
}

void QueueInput(const PcInput& input) { State.waiting.push_back(input); }

bool DeliverInput(bool inputPoll) {
  if (inputPoll) State.polls.Count(platform::MouseStateReads());
  const bool keysOrButtons = GiveWaiting();
  // A record played back moves the pointer until the person takes over.
  if (!ReplayHoldsInput()) SyncPointer();
  return keysOrButtons || !State.waiting.empty();
}

bool InputUnread() { return State.polls.Unread() || !State.waiting.empty(); }

bool ButtonsDown() { return State.buttons != 0; }

void CountLightSteps(std::uint64_t micros) {
  const std::uint64_t next = input::NextLightStep(micros);
  if (next == State.nextLightStep) return;
  const bool stepped = State.nextLightStep != 0;
  State.nextLightStep = next;
  if (stepped) State.polls.Given();
}

}  // namespace host
