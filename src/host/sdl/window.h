// The window itself, on the main thread: opening it with its renderer,
// fullscreen, where the picture lies for the pointer, the system cursor, the
// title, hiding it while another program has the screen. Inside host/sdl only.
#pragma once

#include <optional>
#include <string>

#include "host/sdl/view_layout.h"
#include "host/sdl/window_settings.h"

struct SDL_Window;

namespace host::sdl {

std::optional<std::string> CreateMainWindow(const WindowSettings& settings);
void DestroyMainWindow();
SDL_Window* MainWindow();
// Set before the emulated PC starts and never changed after: both threads read them.
const WindowSettings& Settings();

void ToggleFullscreen();

// The 320x200 grid pixel under a point given in window coordinates (as mouse
// events give them).
PicturePoint GridPixelAtWindowPoint(int x, int y);
// Hides the system cursor while it is over the picture and the program draws
// its own pointer there.
void ShowSystemCursor(bool shown);

// "Quintaro", or "Quintaro - STATUS".
void SetWindowStatus(const std::string& status);

}  // namespace host::sdl
