// The program's wait for input as the reader's is built: each pass reads the
// mouse, then looks at the keyboard, and the wait ends on a button down or a
// key waiting. Host tests run it to see what the program would see.
#pragma once

#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"

namespace test_support {

struct ReaderWait {
  bool clicked = false;
  bool key = false;
  int passes = 0;
};

// At most `maxPasses` passes.
inline ReaderWait WaitLikeTheReader(int maxPasses) {
  ReaderWait wait;
  while (wait.passes < maxPasses && !wait.clicked && !wait.key) {
    ++wait.passes;
    wait.clicked = platform::MouseGetState().buttons != 0;
    wait.key = platform::KeyPressed();
  }
  return wait;
}

}  // namespace test_support
