// The window itself, on the program's thread: what the emulated display shows
// (graphics or text mode, with the text cursor) handed to the presenter when it
// changes, fullscreen, where the picture lies for the pointer, the system
// cursor and the status shown in the title. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sdl/view_layout.h"

struct SDL_Window;

namespace host::sdl {

std::optional<std::string> CreateMainWindow(const WindowSettings& settings);
void DestroyMainWindow();
SDL_Window* MainWindow();
const WindowSettings& Settings();

// Hands the display to the presenter if what it shows changed (picture,
// palette, text cursor, lights). Gives the moment the text cursor blinks next,
// when the display shows it.
std::optional<std::uint64_t> PublishDisplay(std::uint64_t nowMicros);

// The window changed size or was uncovered: draw everything again.
void InvalidateWindow();
void ToggleFullscreen();

// The 320x200 grid pixel under a point given in window coordinates (as mouse
// events give them).
PicturePoint GridPixelAtWindowPoint(int x, int y);
// Hides the system cursor while it is over the picture and the program draws
// its own pointer there.
void ShowSystemCursor(bool shown);

// A status in the title bar ("Quintaro - printout saved: ..."), also written to
// stderr; it stays for `forMicros`, or until replaced when that is 0.
void ShowStatus(const std::string& text, std::uint64_t nowMicros, std::uint64_t forMicros);
std::optional<std::uint64_t> StatusDeadline();
void ExpireStatus(std::uint64_t nowMicros);

// Out of the way while another program has the screen.
void HideMainWindow();
void RestoreMainWindow();

}  // namespace host::sdl
