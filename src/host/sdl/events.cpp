#include "host/sdl/events.h"

#include <SDL.h>

#include <array>

#include "host/common/pointer_units.h"
#include "host/sdl/scan_codes.h"
#include "host/sdl/screenshots.h"
#include "host/sdl/window.h"
#include "platform/bios_keyboard.h"
#include "platform/host_seam.h"
#include "platform/mouse_driver.h"
#include "platform/video_bios.h"

namespace host::sdl {
namespace {

// SDL's scancodes are the USB HID usages the scan-code table is keyed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_PAUSE == kUsagePause &&
              SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_RGUI == 0xE7);

constexpr int kUsages = 256;

struct InputState {
  std::array<std::uint16_t, kUsages> heldCodes{};  // the make code sent for a key that is down
  std::array<bool, kUsages> hostKeyDown{};         // host keys: their release is swallowed too
  bool pointerKnown = false;
  int pointerX = 0;  // window coordinates of the person's pointer
  int pointerY = 0;
  bool pointerInWindow = false;
  std::uint8_t buttons = 0;
  bool closeRequested = false;
};
InputState State;

// Fullscreen and screenshots belong to the window, not to the program.
bool HandleHostKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool fullscreenKey =
      code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER));
  const bool screenshotKey = ctrl && code == SDL_SCANCODE_F5;
  if (!fullscreenKey && !screenshotKey) return false;
  if (key.repeat == 0) {
    if (fullscreenKey) ToggleFullscreen();
    if (screenshotKey) SaveScreenshotNow();
  }
  return true;
}

void HandleKey(const SDL_KeyboardEvent& key) {
  const int usage = key.keysym.scancode;
  if (usage <= 0 || usage >= kUsages) return;
  const auto slot = static_cast<std::size_t>(usage);
  if (key.type == SDL_KEYDOWN) {
    if (State.hostKeyDown[slot] || HandleHostKey(key)) {
      State.hostKeyDown[slot] = true;
      return;
    }
    const std::uint16_t code = Set1ScanCode(usage, (key.keysym.mod & KMOD_CTRL) != 0);
    if (code == 0) return;
    // A held key repeats at the host's typematic rate, as a PC keyboard's did.
    State.heldCodes[slot] = code;
    platform::NotifyKey(code, true);
    return;
  }
  if (State.hostKeyDown[slot]) {
    State.hostKeyDown[slot] = false;
    return;
  }
  if (State.heldCodes[slot] != 0) {
    platform::NotifyKey(State.heldCodes[slot], false);
    State.heldCodes[slot] = 0;
  }
}

std::uint8_t ButtonBit(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return platform::kLeftButton;
    case SDL_BUTTON_RIGHT: return platform::kRightButton;
    case SDL_BUTTON_MIDDLE: return platform::kMiddleButton;
    default: return 0;
  }
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      State.closeRequested = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseHeldKeys();
      break;
    case SDL_WINDOWEVENT_ENTER:
      State.pointerInWindow = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      State.pointerInWindow = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      InvalidateWindow();
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      State.closeRequested = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      InvalidateWindow();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_MOUSEMOTION:
      State.pointerKnown = true;
      State.pointerInWindow = true;
      State.pointerX = event.motion.x;
      State.pointerY = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      State.buttons |= ButtonBit(event.button.button);
      platform::NotifyMouseButtons(State.buttons);
      break;
    case SDL_MOUSEBUTTONUP:
      State.buttons &= static_cast<std::uint8_t>(~ButtonBit(event.button.button));
      platform::NotifyMouseButtons(State.buttons);
      break;
    default:
      break;
  }
}

}  // namespace

void ResetInput() {
  State = InputState{};
  // Keys come as scancodes; text input would only start an input method.
  SDL_StopTextInput();
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void WaitForEvents(std::uint64_t deadlineMicros) {
  const std::uint64_t now = Microseconds();
  if (deadlineMicros < now + 1000) return;
  // Whole milliseconds, rounded down: the caller comes back for the rest.
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>((deadlineMicros - now) / 1000)) != 0) {
    HandleEvent(event);
    PumpEvents();
  }
}

void SyncPointer() {
  const bool graphics = platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
  if (!platform::MouseDriverInstalled() || !State.pointerKnown) {
    ShowSystemCursor(true);
    return;
  }
  const PicturePoint pixel = GridPixelAtWindowPoint(State.pointerX, State.pointerY);
  ShowSystemCursor(!(graphics && pixel.inside && State.pointerInWindow));
  const WindowSettings& settings = Settings();
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel.x), settings.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pixel.y), settings.pointerSpanY,
                         platform::MouseVerticalRange()));
}

bool CloseRequested() { return State.closeRequested; }

void ReleaseHeldKeys() {
  for (std::uint16_t& code : State.heldCodes) {
    if (code != 0) platform::NotifyKey(code, false);
    code = 0;
  }
  if (State.buttons != 0) {
    State.buttons = 0;
    platform::NotifyMouseButtons(0);
  }
}

}  // namespace host::sdl
