#include "host/web/page_display.h"

#include <algorithm>

#include "host/common/frame_hash.h"
#include "host/common/palette_motion.h"
#include "host/common/shown_display.h"
#include "host/web/page_bridge.h"
#include "host/web/page_words.h"
#include "platform/bios_keyboard.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host::web {
namespace {

struct DisplayState {
  ShownDisplay shown;
  bool lightsShown = false;
  std::uint8_t lights = 0;
  PaletteMotion palette;
  PictureWatch picture;
  std::vector<std::uint8_t> rgba;
};
DisplayState State;

void DrawDisplay(std::uint64_t now) {
  if (!State.shown.Changed(now)) return;
  RgbImage image = RenderScreen();
  State.shown.Remember(now);
  State.shown.DrawCursor(image);
  ToRgba(image, State.rgba);
  const bool graphics = platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
  page::Draw(State.rgba, image.width, image.height, graphics, HashText(CurrentFrameHash()));
  // The words change with the picture, never after it: a screen the program
  // shows without waiting for input (the greeting, the title, the closing
  // picture) has its words too.
  OfferScreenWords();
}

void ShowLights() {
  const std::uint8_t lights = platform::KeyboardLights();
  if (State.lightsShown && lights == State.lights) return;
  State.lightsShown = true;
  State.lights = lights;
  page::ShowLights(lights);
}

// The page's tests measure the title fade; a picture loaded on blackened
// colours is a cut, so the fade is measured from its first step.
void TrackFades(std::uint64_t now) {
  const bool newPicture = State.picture.Changed();
  const auto run = State.palette.Observe(now, platform::ColourRegisters, newPicture);
  if (!run) return;
  page::ReportFade(
      static_cast<double>(run->first) / 1000, static_cast<double>(run->latest) / 1000,
      static_cast<int>(platform::FrameAt(run->latest) - platform::FrameAt(run->first)));
}

}  // namespace

void ResetPageDisplay() { State = DisplayState{}; }

void ShowDisplay(std::uint64_t nowMicros) {
  TrackFades(nowMicros);
  DrawDisplay(nowMicros);
  ShowLights();
}

void ShowLastScreen(std::uint64_t nowMicros) {
  DrawDisplay(nowMicros);
  ShowLights();
}

std::optional<std::uint64_t> NextDisplayMoment(std::uint64_t nowMicros) {
  std::optional<std::uint64_t> next = State.palette.RestDeadline();
  if (std::uint64_t blink = 0; State.shown.NextBlink(nowMicros, blink))
    next = std::min(next.value_or(blink), blink);
  return next;
}

void ToRgba(const RgbImage& image, std::vector<std::uint8_t>& rgba) {
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = image.pixels[i * 3];
    rgba[i * 4 + 1] = image.pixels[i * 3 + 1];
    rgba[i * 4 + 2] = image.pixels[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
}

}  // namespace host::web
