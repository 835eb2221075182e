#include "host/common/recorded_input.h"

#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program.h"

namespace host {

bool IsRecordedInput(const Command& command) {
  switch (command.kind) {
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Pointer:
    case CommandKind::Press:
    case CommandKind::Release:
    case CommandKind::Close: return true;
    default: return false;
  }
}

void ApplyRecordedInput(const Command& command, std::uint8_t& buttons) {
  switch (command.kind) {
    case CommandKind::Down:
    case CommandKind::Up:
      platform::NotifyKey(command.scanCode, command.kind == CommandKind::Down);
      break;
    case CommandKind::Pointer:
      platform::NotifyMousePosition(static_cast<std::int32_t>(command.x),
                                    static_cast<std::int32_t>(command.y));
      break;
    case CommandKind::Press:
    case CommandKind::Release:
      buttons =
          command.kind == CommandKind::Press ? buttons | command.button : buttons & ~command.button;
      platform::NotifyMouseButtons(buttons);
      break;
    case CommandKind::Close: platform::EndProgram(platform::kCtrlBreakExitCode);
    default: break;
  }
}

}  // namespace host
