#include "input/mouse.h"

#include "input/clicks.h"
#include "platform/clock.h"
#include "platform/mouse_driver.h"

namespace input {

bool MousePresent = false;
std::uint16_t MouseX = 0;  // the top-left corner until the first poll
std::uint16_t MouseY = 0;
bool MouseClicked = false;

void DetectMouse() {
  MousePresent = platform::MouseReset() == -1;
  MouseClicked = false;
  ResetClicks();
}

void ConfigureMouse() {
  platform::MouseSetHorizontalRange(0, kDriverRangeMax);
  platform::MouseSetVerticalRange(0, kDriverRangeMax);
  platform::MouseSetRatio(8, 8);  // one mickey, one unit
  MouseClicked = false;
}

void PollMouse() {
  if (!MousePresent) {
    // Without a driver the position reads (1, 1): the hot-zone table's first
    // rectangle sits there and is never hit.
    MouseX = 1;
    MouseY = 1;
    MouseClicked = false;
    return;
  }
  const platform::MouseState state = platform::MouseGetState();
  MouseX = PointerFromDriver(state.x, kPointerMaxX);
  MouseY = PointerFromDriver(state.y, kPointerMaxY);
  MouseClicked = (state.buttons &
                  (platform::kLeftButton | platform::kRightButton | platform::kMiddleButton)) != 0;
  NoteButtons(MouseClicked, platform::Microseconds());
}

}  // namespace input
