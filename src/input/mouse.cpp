#include "input/mouse.h"

#include "input/clicks.h"
#include "platform/clock.h"
#include "platform/mouse_driver.h"

namespace input {

MouseView Mouse;

void ResetMouse() { Mouse = MouseView{}; }

void DetectMouse() {
  Mouse.Present = platform::MouseReset() == -1;
  Mouse.Clicked = false;
  ResetClicks();
}

void ConfigureMouse() {
  platform::MouseSetHorizontalRange(0, kDriverRangeMax);
  platform::MouseSetVerticalRange(0, kDriverRangeMax);
  platform::MouseSetRatio(8, 8);  // one mickey, one unit
  Mouse.Clicked = false;
}

void PollMouse() {
  if (!Mouse.Present) {
    // Without a driver the position reads (1, 1): the hot-zone table's first
    // rectangle sits there and is never hit.
    Mouse.X = 1;
    Mouse.Y = 1;
    Mouse.Clicked = false;
    return;
  }
  const platform::MouseState state = platform::MouseGetState();
  Mouse.X = PointerFromDriver(state.x, kPointerMaxX);
  Mouse.Y = PointerFromDriver(state.y, kPointerMaxY);
  Mouse.Clicked = (state.buttons &
                   (platform::kLeftButton | platform::kRightButton | platform::kMiddleButton)) != 0;
  NoteButtons(Mouse.Clicked, platform::Microseconds());
}

}  // namespace input
