// What the page shows of the emulated PC: the display drawn into the canvas
// when it changed (with the blinking text cursor), the keyboard lights, and
// the runs of palette changes reported to the page's tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/screen_image.h"

namespace host::web {

void ResetPageDisplay();
// The display and the lights as the program left them at `nowMicros`.
void ShowDisplay(std::uint64_t nowMicros);
// After the run: its last screen and lights, with no fade left to follow.
void ShowLastScreen(std::uint64_t nowMicros);
// The next moment something shown changes without the program: the text
// cursor's blink, or the end of a run of palette changes.
std::optional<std::uint64_t> NextDisplayMoment(std::uint64_t nowMicros);

// The canvas takes RGBA.
void ToRgba(const RgbImage& image, std::vector<std::uint8_t>& rgba);

}  // namespace host::web
