// How the person asked for the window, set by the app before the window opens
// and never changed after: the main thread and the PC's thread both read it.
// The host's own files include this and not sdl_host.h, which is the app's.
#pragma once

#include <cstdint>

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
  // The PC runs on the virtual clock (host/common/virtual_clock.h), paced to
  // real time: what a record needs to replay exactly, and what a record played
  // back needs to take the branches it took. Each poll for input then waits a
  // millisecond, so the program polls a thousand times a second.
  bool virtualClock = false;
};

}  // namespace host::sdl
