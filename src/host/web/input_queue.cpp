#include "host/web/input_queue.h"

#include "host/common/scan_codes.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace host::web {

void InputQueue::Clear() {
  pending_.clear();
  heldCodes_.fill(0);
  pointer_ = PointerState{};
  buttons_ = 0;
  polls_ = InputPolls{};
  screenshots_ = 0;
}

void InputQueue::Release() {
  for (std::uint16_t& code : heldCodes_) {
    if (code != 0) platform::NotifyKey(code, false);
    code = 0;
  }
  if (buttons_ != 0) {
    buttons_ = 0;
    platform::NotifyMouseButtons(0);
  }
}

int InputQueue::Deliver(bool inputPoll) {
  if (inputPoll) polls_.Count(platform::MouseStateReads());
  int delivered = 0;
  while (!pending_.empty()) {
    const PageEvent event = pending_.front();
    switch (event.kind) {
      case EventKind::Key: {
        if (event.a <= 0 || event.a >= static_cast<std::int32_t>(heldCodes_.size())) break;
        std::uint16_t& held = heldCodes_[static_cast<std::size_t>(event.a)];
        if (event.b != 0) {
          const std::uint16_t code = Set1ScanCode(event.a, event.c != 0);
          if (code == 0) break;
          // A held key repeats at the host's rate, as a PC keyboard's did.
          held = code;
          polls_.Given();
          platform::NotifyKey(code, true);
        } else if (held != 0) {
          polls_.Given();
          platform::NotifyKey(held, false);
          held = 0;
        }
        break;
      }
      case EventKind::Pointer: {
        const PointerState moved{.known = true, .over = event.c != 0, .x = event.a, .y = event.b};
        if (!pointer_.known || moved.x != pointer_.x || moved.y != pointer_.y) polls_.Given();
        pointer_ = moved;
        break;
      }
      case EventKind::Buttons: {
        const auto buttons = static_cast<std::uint8_t>(event.a & 7);
        const bool releasing = (buttons_ & ~buttons) != 0;
        if (releasing && !polls_.MayRelease()) return delivered;
        polls_.GivenButtons((buttons & ~buttons_) != 0, platform::MouseStateReads());
        buttons_ = buttons;
        platform::NotifyMouseButtons(buttons_);
        break;
      }
      case EventKind::Blur: Release(); break;
      case EventKind::Screenshot: ++screenshots_; break;
    }
    pending_.pop_front();
    ++delivered;
  }
  return delivered;
}

}  // namespace host::web
