// The emulated display watched from the PC's thread: at every idle, what it
// shows (picture, palette, text cursor, lights) is compared with what the window
// was last given, and a change is sent to the main thread: a new picture, or
// only the lights. Nothing is sent while nothing changes. Inside host/sdl only.
#pragma once

#include <cstdint>
#include <optional>

#include "host/sdl/window_settings.h"

namespace host::sdl {

void ResetDisplayWatch(const WindowSettings& settings);

// Sends what changed. Gives the moment the text cursor blinks next, when the
// display shows it.
std::optional<std::uint64_t> PublishDisplay(std::uint64_t nowMicros);

// With --verbose: reports a run of palette changes now if one is in progress
// (the program has settled, so it is over), without waiting for the palette
// to rest.
void ReportPaletteMotion();

}  // namespace host::sdl
