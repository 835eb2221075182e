#include "host/sdl/display_watch.h"

#include <cstdio>

#include "host/common/palette_motion.h"
#include "host/common/screen_image.h"
#include "host/common/shown_display.h"
#include "host/sdl/handover.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host::sdl {
namespace {

// Beside what the display shows, the window draws the lights and hides the
// system's pointer where the program draws its own.
struct ShownExtras {
  std::uint8_t lights = 0;
  bool pointerDrawn = false;
};

struct WatchState {
  bool verbose = false;
  ShownDisplay shown;
  ShownExtras extras;
  PaletteMotion palette;
};
WatchState State;

bool InGraphicsMode() {
  return platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
}

// With --verbose, each run of palette changes (a fade) is reported with its
// length, so fade timings can be checked against the retrace on a real display.
// The window's report takes no cut: a fade out and the fade in of the next
// picture are one run, as its tests count them.
void ReportMotion(const std::optional<PaletteRun>& run) {
  if (!run) return;
  const double seconds = static_cast<double>(run->latest - run->first) / 1e6;
  std::fprintf(stderr, "quintaro: palette moved from %.3f s for %.3f s (%.1f frames)\n",
               static_cast<double>(run->first) / 1e6, seconds,
               seconds * 1e6 / platform::kFrameMicros);
}

}  // namespace

void ResetDisplayWatch(const WindowSettings& settings) {
  State = WatchState{};
  State.verbose = settings.verbose;
}

void ReportPaletteMotion() { ReportMotion(State.palette.Finish()); }

std::optional<std::uint64_t> PublishDisplay(std::uint64_t nowMicros) {
  if (State.verbose) ReportMotion(State.palette.Observe(nowMicros, platform::ColourRegisters));
  const std::uint8_t lights = platform::KeyboardLights();
  // The program draws its own pointer over the graphics picture when it has a
  // mouse driver; the window then hides the system's there.
  const bool pointerDrawn = InGraphicsMode() && platform::MouseDriverInstalled();
  ShownExtras& extras = State.extras;
  if (State.shown.Changed(nowMicros)) {
    RgbImage image = RenderScreen();
    State.shown.Remember(nowMicros);
    State.shown.DrawCursor(image);
    extras = {lights, pointerDrawn};
    SendFrame(std::move(image), lights, pointerDrawn);
  } else if (lights != extras.lights || pointerDrawn != extras.pointerDrawn) {
    extras = {lights, pointerDrawn};
    SendFrame(std::nullopt, lights, pointerDrawn);
  }
  std::uint64_t blink = 0;
  if (!State.shown.NextBlink(nowMicros, blink)) return std::nullopt;
  return blink;
}

}  // namespace host::sdl
