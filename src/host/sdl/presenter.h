// The presenter: a thread of its own that owns the window's renderer, scales
// each frame it is given to the window and presents it with vsync. The program
// never waits for the display: a present that waits for the monitor, or a slow
// renderer, only holds this thread, so the program keeps the retrace's exact
// timing. Frames are not queued: a frame given while another waits replaces it,
// so the window always shows the newest. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/screen_image.h"
#include "host/sdl/view_layout.h"

struct SDL_Window;

namespace host::sdl {

// Starts the thread and its renderer for `window`; the reason when no renderer
// could be made.
std::optional<std::string> StartPresenter(SDL_Window* window, Scaling scaling, bool verbose);
void StopPresenter();

// The display as it is to be shown (none: unchanged), and the three lights (the
// BIOS lock bits).
void SubmitFrame(std::optional<RgbImage> frame, std::uint8_t lights);
// The window changed size or was uncovered: draw the last frame again.
void RedrawFrame();

}  // namespace host::sdl
