// Power-on: every device of the emulated PC back to its cold-start state, in the
// order the hardware and the BIOS would bring them up: memory, the DOS side,
// the display in text mode, the keyboard, the mouse driver.
#include "platform/pc.h"

namespace platform {

void PowerOn(const PcSettings& settings) {
  ResetMemory();
  InitMemoryPool(settings.poolSize);
  ResetFileLayer();  // open mode 2, no file open, no error code pending
  ResetPrinter();
  ResetPrograms();
  ResetPorts();
  ResetRetrace();
  ResetDac();
  ResetConsole();
  SetVideoMode(VideoMode::Text80x25);
  ResetKeyboard(settings.lockStates);
  InstallMouseDriver(settings.mousePresent, settings.heldButtons);
}

}  // namespace platform
