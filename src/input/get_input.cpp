#include "input/get_input.h"

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "input/clicks.h"
#include "input/lights.h"
#include "input/mouse.h"
#include "platform/bios_keyboard.h"
#include "platform/clock.h"

namespace input {

bool PrintRequested = false;
bool EscapeLatch = false;
std::uint16_t PointerX = 0;
std::uint16_t PointerY = 0;

namespace {

using graphics::FontBank;
using graphics::PageBuffer;
using graphics::VideoScreen;

// The code of the zone a click at (x, y) fell in, 0 for none.
int HitZone(std::uint16_t x, std::uint16_t y) {
  // The test compares the position shifted by one, so each zone's own edges
  // count as outside: zone 2 takes columns 54..107, not 53..108.
  const std::uint16_t cx = static_cast<std::uint16_t>(x + 1);
  const std::uint16_t cy = static_cast<std::uint16_t>(y + 1);
  int hit = 0;
  for (std::size_t i = 0; i < HotZones.size(); ++i) {
    const HotZone& z = HotZones[i];
    if (z.X2 > cx && z.X1 < cx && z.Y2 > cy && z.Y1 < cy) hit = static_cast<int>(i + 1);
  }
  return hit;
}

// The saved background back on the screen, at the pointer's old place.
void RestoreBackground(std::uint16_t x, std::uint16_t y) {
  graphics::SetBlitBuffers(VideoScreen, PageBuffer, FontBank);
  graphics::CopySpriteArea(x, y, kPointerSprite);
}

void SaveBackground(std::uint16_t x, std::uint16_t y) {
  graphics::SetBlitBuffers(PageBuffer, VideoScreen, FontBank);
  graphics::CopySpriteArea(x, y, kPointerSprite);
}

void DrawPointer(std::uint16_t x, std::uint16_t y) {
  graphics::SetBlitBuffers(VideoScreen, PageBuffer, FontBank);
  graphics::DrawSprite(x, y, kPointerSprite);
}

void WaitForButtonsUp() {
  do {
    PollMouse();
  } while (MouseClicked);
}

// Waits for a key or a click with the pointer on the screen and the lights
// running.
void WaitForKeyOrClick() {
  for (;;) {
    if (MousePresent) {
      PollMouse();
      // A button held on is not a click again until its repeat is due.
      if (MouseClicked) MouseClicked = TakeClick(platform::Microseconds());
      if (MouseX != PointerX || MouseY != PointerY) {
        RestoreBackground(PointerX, PointerY);
        SaveBackground(MouseX, MouseY);
        DrawPointer(MouseX, MouseY);
        PointerX = MouseX;
        PointerY = MouseY;
      }
    }
    StepLights();
    if (platform::KeyPressed() || MouseClicked) return;
  }
}

InputKey ReadKeyCode() {
  InputKey key = platform::ReadKey();
  PrintRequested = key == 'P' || key == 'p';
  if (key == 0) key = platform::ReadKey();  // an extended key: its scan code
  return key;
}

// The print button sends Down's code; only PrintRequested tells it apart.
InputKey ClickCode(int zone) {
  PrintRequested = zone == kZonePrint;
  switch (zone) {
    case kZonePrint: return kKeyDown;
    case kZoneUp: return kKeyUp;
    case kZoneDown: return kKeyDown;
    case kZoneEsc: return kKeyEsc;
    default: return kKeySpace;
  }
}

}  // namespace

void FlushKeys() {
  while (platform::KeyPressed()) platform::ReadKey();
}

InputKey GetInput() {
  MouseClicked = false;
  if (MousePresent) {
    if (EscapeLatch) {
      WaitForButtonsUp();
      EscapeLatch = false;
    }
    PointerX = MouseX;
    PointerY = MouseY;
    SaveBackground(PointerX, PointerY);
    DrawPointer(PointerX, PointerY);
  }

  WaitForKeyOrClick();

  int zone = 0;
  if (MousePresent) {
    if (MouseClicked) zone = HitZone(MouseX, MouseY);
    RestoreBackground(MouseX, MouseY);
  }

  const InputKey result = MouseClicked ? ClickCode(zone) : ReadKeyCode();
  EscapeLatch = result == kKeyEsc;
  return result;
}

}  // namespace input
