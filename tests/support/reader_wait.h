// The program's wait for input as the reader's is built: each pass looks at
// the devices in the reader's order (input::kWaitPass), and the wait ends on a
// button down or a key waiting. Host tests run it to see what the program
// would see.
#pragma once

#include <array>
#include <ostream>

#include "input/get_input.h"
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
    for (const input::WaitLook look : input::kWaitPass) {
      if (look == input::WaitLook::AtMouse) wait.clicked = platform::MouseGetState().buttons != 0;
      if (look == input::WaitLook::AtKeyboard) wait.key = platform::KeyPressed();
    }
  }
  return wait;
}

// Where in the program's pass a press comes: while it sleeps in its look at
// the mouse or in its look at the keyboard (then the test first calls
// KeyPressed, the end of the pass before).
struct PressCase {
  const char* what;
  bool atKeyboard;
};
inline void PrintTo(const PressCase& c, std::ostream* out) { *out << c.what; }
inline constexpr std::array<PressCase, 2> kPressCases{
    {{"at the mouse", false}, {"at the keyboard", true}}};

}  // namespace test_support
