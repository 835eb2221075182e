// The window's renderer, on the main thread: scales the display's picture to
// the window (sharp scaling in stages), draws the lights beside it and presents
// with vsync. The picture and the lights are kept on a canvas the window's size,
// so a change of the lights alone redraws only the lights, and nothing is
// presented while nothing changed. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/screen_image.h"
#include "host/sdl/view_layout.h"

struct SDL_Window;

namespace host::sdl {

// The renderer for `window`; the reason when none could be made.
std::optional<std::string> StartPresenter(SDL_Window* window, Scaling scaling, bool verbose);
void StopPresenter();

// A new picture of the display, new lights (the BIOS lock bits).
void ShowPicture(const RgbImage& picture);
void ShowLights(std::uint8_t lights);
// The window changed size or was uncovered, or its render targets were lost:
// draw everything again.
void RedrawWindow();

// Draws and presents what changed since the last call; nothing when nothing did.
void PresentChanges();

}  // namespace host::sdl
