#include "host/sdl/pc_input.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
  platform::NotifyKey(code, down);
}

void FeedButtons(std::uint8_t buttons) {
  State.buttons = buttons;
  platform::NotifyMouseButtons(buttons);
}

// A key going down or a button pressed: a person who wants the reader back.
bool TakesOver(const PcInput& input) {
  return (input.kind == PcInput::Kind::Key && input.down) ||
         (input.kind == PcInput::Kind::Buttons && (input.buttons & ~State.buttons) != 0);
}

}  // namespace

void ResetPcInput() { State = PcInputState{}; }

bool FeedInput() {
  bool keysOrButtons = false;
  for (const PcInput& input : TakeInput()) {
    if (PlayingBack() && TakesOver(input)) {
      // The key or click that takes over only ends the playback.
      StopPlayback();
      continue;
    }
    const bool person = input.kind == PcInput::Kind::Key || input.kind == PcInput::Kind::Buttons;
    if (PlayingBack() && person) continue;
    switch (input.kind) {
      case PcInput::Kind::Key:
        FeedKey(input.code, input.down);
        keysOrButtons = true;
        break;
      case PcInput::Kind::Buttons:
        FeedButtons(input.buttons);
        keysOrButtons = true;
        break;
      case PcInput::Kind::ReleaseAll: ReleaseHeldKeys(); break;
      case PcInput::Kind::Screenshot: SaveScreenshotNow(); break;
    }
  }
  return keysOrButtons;
}

void SyncPointer() {
  const auto pixel = PointerPixel();
  if (!platform::MouseDriverInstalled() || !pixel) return;
  const WindowSettings& settings = Settings();
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel->x), settings.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel->y), settings.pointerSpanY,
                         platform::MouseVerticalRange()));
}

void ReleaseHeldKeys() {
  for (const std::uint16_t code : State.heldCodes) platform::NotifyKey(code, false);
  State.heldCodes.clear();
  if (State.buttons != 0) FeedButtons(0);
}

}  // namespace host::sdl
