// The host a person uses: the emulated PC in a window. Linking host_sdl defines
// the host seam (platform/host_seam.h); this header is what the app calls around
// the program's run. No SDL type appears here.
//
//   OpenWindow     before PowerOn (the lock states come from the host keyboard)
//   the program    runs; every wait of the program lands in host::Idle, which
//                  pumps the window's events, presents and sleeps
//   CloseWindow    after the program has ended (ends a printout in progress)
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/screen_image.h"
#include "host/sdl/view_layout.h"

namespace host::sdl {

struct WindowSettings {
  Scaling scaling = Scaling::Sharp;
  bool fullscreen = false;
  // Layout, screenshots and printouts reported on stderr with frame hashes.
  bool verbose = false;
  // The last pixel the program's pointer reaches across and down: the program
  // draws its pointer at floor(u × span / maximum) for a driver unit u, so the
  // host inverts that to put the pointer under the person's.
  std::uint32_t pointerSpanX = 0;
  std::uint32_t pointerSpanY = 0;
  RgbImage icon;  // none when empty
};

// Opens the window. On failure, a sentence that says what is missing, such as
// "no display available (...)"; nothing is left open then.
std::optional<std::string> OpenWindow(const WindowSettings& settings);

// The host keyboard's lock states as the BIOS flag byte holds them (Scroll 10h,
// Num 20h, Caps 40h): the emulated PC starts from them.
std::uint8_t HostLockStates();

// Ends a printout in progress and closes the window.
void CloseWindow();

}  // namespace host::sdl
