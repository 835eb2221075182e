#include "host/web/input_queue.h"

#include "host/common/input_delivery.h"
#include "host/common/scan_codes.h"

namespace host::web {

void InputQueue::Clear() { heldCodes_.fill(0); }

void InputQueue::Push(const PageEvent& event) {
  switch (event.kind) {
    case EventKind::Key: {
      if (event.a <= 0 || event.a >= static_cast<std::int32_t>(heldCodes_.size())) return;
      std::uint16_t& held = heldCodes_[static_cast<std::size_t>(event.a)];
      if (event.b != 0) {
        const std::uint16_t code = Set1ScanCode(event.a, event.c != 0);
        if (code == 0) return;
        // A held key repeats at the host's rate, as a PC keyboard's did.
        held = code;
        QueueInput({.kind = PcInput::Kind::Key, .code = code, .down = true});
      } else if (held != 0) {
        QueueInput({.kind = PcInput::Kind::Key, .code = held, .down = false});
        held = 0;
      }
      return;
    }
    case EventKind::Pointer:
      if (event.a >= 0 && event.b >= 0)
        QueueInput({.kind = PcInput::Kind::Pointer,
                    .x = static_cast<std::uint32_t>(event.a),
                    .y = static_cast<std::uint32_t>(event.b)});
      return;
    case EventKind::Buttons:
      QueueInput(
          {.kind = PcInput::Kind::Buttons, .buttons = static_cast<std::uint8_t>(event.a & 7)});
      return;
    case EventKind::Blur:
      heldCodes_.fill(0);
      QueueInput({.kind = PcInput::Kind::ReleaseAll});
      return;
    case EventKind::Screenshot: QueueInput({.kind = PcInput::Kind::Screenshot}); return;
  }
}

}  // namespace host::web
