// The window itself: showing the emulated display (graphics or text mode) at
// 4:3 with the lights, presenting frames, fullscreen, the system cursor and the
// status shown in the title. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sdl/view_layout.h"
#include "platform/host_seam.h"

namespace host::sdl {

std::optional<std::string> CreateMainWindow(const WindowSettings& settings);
void DestroyMainWindow();
const WindowSettings& Settings();

// Presents the display if what it shows changed (picture, palette, text cursor,
// lights, window size) and a frame can go out now without costing the program a
// retrace. Gives the moment to come back when a changed frame is still waiting
// (or the text cursor will blink); none when all is shown.
std::optional<std::uint64_t> PresentDisplay(std::uint64_t nowMicros, IdleReason reason);

// The window changed size or was uncovered: draw everything again.
void InvalidateWindow();
void ToggleFullscreen();

// The 320x200 grid pixel under a point given in window coordinates (as mouse
// events give them).
PicturePoint GridPixelAtWindowPoint(int x, int y);
// Hides the system cursor while it is over the picture and the program draws
// its own pointer there.
void ShowSystemCursor(bool shown);

// A status in the title bar ("Quintaro — printout saved: ..."), also written to
// stderr; it stays for `forMicros`, or until replaced when that is 0.
void ShowStatus(const std::string& text, std::uint64_t nowMicros, std::uint64_t forMicros);
std::optional<std::uint64_t> StatusDeadline();
void ExpireStatus(std::uint64_t nowMicros);

// Out of the way while another program has the screen.
void HideMainWindow();
void RestoreMainWindow();

}  // namespace host::sdl
