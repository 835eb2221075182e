#include "host/sdl/host_locks.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUINTARO_HOST_X11)
#include <X11/XKBlib.h>
#endif

#include "platform/key_translation.h"

namespace host::sdl {
namespace {

std::uint8_t FromModifiers(SDL_Keymod mods) {
  std::uint8_t states = 0;
  if ((mods & KMOD_NUM) != 0) states |= platform::kNumLockBit;
  if ((mods & KMOD_CAPS) != 0) states |= platform::kCapsLockBit;
  if ((mods & KMOD_SCROLL) != 0) states |= platform::kScrollLockBit;
  return states;
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUINTARO_HOST_X11)
// SDL learns the lock states only when the window first gets the keyboard,
// which may be after the emulated PC has started; X tells them at once.
std::optional<std::uint8_t> FromX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  Display* display = info.info.x11.display;
  struct Indicator {
    const char* name;
    std::uint8_t bit;
  };
  constexpr Indicator kIndicators[] = {{"Caps Lock", platform::kCapsLockBit},
                                       {"Num Lock", platform::kNumLockBit},
                                       {"Scroll Lock", platform::kScrollLockBit}};
  std::uint8_t states = 0;
  for (const Indicator& indicator : kIndicators) {
    Bool on = False;
    const Atom name = XInternAtom(display, indicator.name, False);
    if (XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr) && on) {
      states |= indicator.bit;
    }
  }
  return states;
}
#endif

}  // namespace

std::uint8_t ReadHostLockStates(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUINTARO_HOST_X11)
  if (const auto states = FromX11(window)) return *states;
#endif
  static_cast<void>(window);
  return FromModifiers(SDL_GetModState());
}

}  // namespace host::sdl
