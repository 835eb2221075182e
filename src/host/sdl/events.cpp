#include "host/sdl/events.h"

#include <SDL.h>

#include <array>

#include "host/common/scan_codes.h"
#include "host/sdl/drops.h"
#include "host/sdl/handover.h"
#include "host/sdl/presenter.h"
#include "host/sdl/window.h"
#include "platform/mouse_driver.h"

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
  PicturePoint pixel;
  std::uint8_t buttons = 0;
};
InputState State;

void SendKey(std::uint16_t code, bool down) {
  SendInput({.kind = PcInput::Kind::Key, .code = code, .down = down});
}

void SendButtons() { SendInput({.kind = PcInput::Kind::Buttons, .buttons = State.buttons}); }

// Fullscreen and screenshots belong to the window, not to the program.
bool HandleHostKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool fullscreenKey =
      code == SDL_SCANCODE_F11 ||
      (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER));
  const bool screenshotKey = ctrl && code == SDL_SCANCODE_F5;
  if (!fullscreenKey && !screenshotKey) return false;
  if (key.repeat == 0) {
    if (fullscreenKey) ToggleFullscreen();
    // The display is the PC's: its thread takes the picture.
    if (screenshotKey) SendInput({.kind = PcInput::Kind::Screenshot});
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
    SendKey(code, true);
    return;
  }
  if (State.hostKeyDown[slot]) {
    State.hostKeyDown[slot] = false;
    return;
  }
  if (State.heldCodes[slot] != 0) {
    SendKey(State.heldCodes[slot], false);
    State.heldCodes[slot] = 0;
  }
}

// When the window loses the keyboard, every key and button the program was
// told is down is let go.
void ReleaseEverything() {
  State.heldCodes = {};
  State.buttons = 0;
  SendInput({.kind = PcInput::Kind::ReleaseAll});
}

std::uint8_t ButtonBit(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return platform::kLeftButton;
    case SDL_BUTTON_RIGHT: return platform::kRightButton;
    case SDL_BUTTON_MIDDLE: return platform::kMiddleButton;
    default: return 0;
  }
}

// The picture pixel under the pointer changes when the pointer moves and when
// the picture does (a new size, fullscreen).
void UpdatePointerPixel() {
  if (!State.pointerKnown) return;
  State.pixel = GridPixelAtWindowPoint(State.pointerX, State.pointerY);
  SendPointerPixel(State.pixel);
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseEverything(); break;
    case SDL_WINDOWEVENT_ENTER: State.pointerInWindow = true; break;
    case SDL_WINDOWEVENT_LEAVE: State.pointerInWindow = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdatePointerPixel();
      RedrawWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: RedrawWindow(); break;
    default: break;
  }
}

}  // namespace

void ResetInput() {
  State = InputState{};
  // Keys come as scancodes; text input would only start an input method.
  SDL_StopTextInput();
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: RequestClose(); break;
    case SDL_DROPFILE:
      TakeDrop(event.drop.file);
      SDL_free(event.drop.file);
      break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: RedrawWindow(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_MOUSEMOTION:
      State.pointerKnown = true;
      State.pointerInWindow = true;
      State.pointerX = event.motion.x;
      State.pointerY = event.motion.y;
      UpdatePointerPixel();
      break;
    case SDL_MOUSEBUTTONDOWN:
      State.buttons |= ButtonBit(event.button.button);
      SendButtons();
      break;
    case SDL_MOUSEBUTTONUP:
      State.buttons &= static_cast<std::uint8_t>(~ButtonBit(event.button.button));
      SendButtons();
      break;
    default: break;
  }
}

void UpdateSystemCursor(bool pointerDrawn) {
  ShowSystemCursor(
      !(pointerDrawn && State.pointerKnown && State.pixel.inside && State.pointerInWindow));
}

}  // namespace host::sdl
