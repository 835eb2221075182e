#include "host/sdl/display_watch.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "host/common/screen_image.h"
#include "host/common/vga_font.h"
#include "host/sdl/handover.h"
#include "platform/bios_keyboard.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host::sdl {
namespace {

constexpr int kPixelBytes = kGraphicsWidth * kGraphicsHeight;
constexpr int kCellBytes = platform::kTextColumns * platform::kTextRows * 2;

// The VGA blinks the text cursor every 8 frames, and draws it on scan lines 13
// and 14 of the 16-line cell in the colour of the character under it.
constexpr std::uint64_t kCursorBlinkFrames = 8;
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// What the window was last given, to tell whether the display changed.
struct ShownDisplay {
  bool valid = false;
  platform::VideoMode mode = platform::VideoMode::Text80x25;
  std::vector<std::uint8_t> memory;  // the pixels or the cells the mode shows
  std::array<std::uint8_t, 768> palette{};
  bool cursorOn = false;
  platform::CursorPosition cursor{};
  std::uint8_t lights = 0;  // drawn beside the picture, not part of it
  bool pointerDrawn = false;
};

// With --verbose, each run of palette changes (a fade) is reported with its
// length, so fade timings can be checked against the retrace on a real display.
struct PaletteMotion {
  std::array<std::uint8_t, 768> last{};
  bool moving = false;
  std::uint64_t first = 0;
  std::uint64_t latest = 0;
};
constexpr std::uint64_t kPaletteRestMicros = 100'000;

struct WatchState {
  bool verbose = false;
  ShownDisplay shown;
  PaletteMotion palette;
};
WatchState State;

bool InGraphicsMode() {
  return platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
}

std::span<const std::uint8_t> ShownMemory() {
  return InGraphicsMode() ? platform::SegmentBytes(platform::kVideoSegment, 0, kPixelBytes)
                          : platform::SegmentBytes(platform::kTextSegment, 0, kCellBytes);
}

bool CursorOn(std::uint64_t nowMicros) {
  return !InGraphicsMode() && platform::FrameAt(nowMicros) / kCursorBlinkFrames % 2 == 0;
}

// Called at every idle, so plain memcmp: the display is 64 KB.
bool DisplayChanged(std::uint64_t nowMicros) {
  const ShownDisplay& shown = State.shown;
  const auto memory = ShownMemory();
  const auto cursor = platform::ConsoleCursor();
  return !shown.valid || shown.mode != platform::CurrentVideoMode() ||
         shown.memory.size() != memory.size() ||
         std::memcmp(shown.memory.data(), memory.data(), memory.size()) != 0 ||
         std::memcmp(shown.palette.data(), platform::ColourRegisters.data(),
                     shown.palette.size()) != 0 ||
         shown.cursorOn != CursorOn(nowMicros) ||
         (shown.cursorOn &&
          (shown.cursor.column != cursor.column || shown.cursor.row != cursor.row));
}

void RememberDisplay(std::uint64_t nowMicros) {
  const auto memory = ShownMemory();
  State.shown.valid = true;
  State.shown.mode = platform::CurrentVideoMode();
  State.shown.memory.assign(memory.begin(), memory.end());
  State.shown.palette = platform::ColourRegisters;
  State.shown.cursorOn = CursorOn(nowMicros);
  State.shown.cursor = platform::ConsoleCursor();
}

void DrawTextCursor(RgbImage& image) {
  const auto [column, row] = State.shown.cursor;
  if (column >= platform::kTextColumns || row >= platform::kTextRows) return;
  const auto attributeOffset =
      static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2 + 1);
  const std::uint8_t colourRegister =
      platform::TextColourRegister(platform::Byte(platform::kTextSegment, attributeOffset));
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const int pixel = (row * kGlyphHeight + line) * image.width + column * kGlyphWidth + x;
      for (int component = 0; component < 3; ++component) {
        image.pixels[static_cast<std::size_t>(pixel) * 3 + component] =
            platform::ExpandColourComponent(
                platform::ColourRegisters[colourRegister * 3 + component]);
      }
    }
  }
}

void ReportMotion(PaletteMotion& motion) {
  motion.moving = false;
  const double seconds = static_cast<double>(motion.latest - motion.first) / 1e6;
  std::fprintf(stderr, "quintaro: palette moved from %.3f s for %.3f s (%.1f frames)\n",
               static_cast<double>(motion.first) / 1e6, seconds,
               seconds * 1e6 / platform::kFrameMicros);
}

void TrackPaletteMotion(std::uint64_t nowMicros) {
  PaletteMotion& motion = State.palette;
  if (motion.last != platform::ColourRegisters) {
    if (!motion.moving) motion.first = nowMicros;
    motion.moving = true;
    motion.latest = nowMicros;
    motion.last = platform::ColourRegisters;
  } else if (motion.moving && nowMicros - motion.latest >= kPaletteRestMicros) {
    ReportMotion(motion);
  }
}

}  // namespace

void ResetDisplayWatch(const WindowSettings& settings) {
  State = WatchState{};
  State.verbose = settings.verbose;
}

void ReportPaletteMotion() {
  if (State.palette.moving) ReportMotion(State.palette);
}

std::optional<std::uint64_t> PublishDisplay(std::uint64_t nowMicros) {
  if (State.verbose) TrackPaletteMotion(nowMicros);
  const std::uint8_t lights = platform::KeyboardLights();
  // The program draws its own pointer over the graphics picture when it has a
  // mouse driver; the window then hides the system's there.
  const bool pointerDrawn = InGraphicsMode() && platform::MouseDriverInstalled();
  if (DisplayChanged(nowMicros)) {
    RgbImage image = RenderScreen();
    RememberDisplay(nowMicros);
    if (State.shown.cursorOn) DrawTextCursor(image);
    State.shown.lights = lights;
    State.shown.pointerDrawn = pointerDrawn;
    SendFrame(std::move(image), lights, pointerDrawn);
  } else if (lights != State.shown.lights || pointerDrawn != State.shown.pointerDrawn) {
    State.shown.lights = lights;
    State.shown.pointerDrawn = pointerDrawn;
    SendFrame(std::nullopt, lights, pointerDrawn);
  }
  if (InGraphicsMode()) return std::nullopt;
  const std::uint64_t frame = platform::FrameAt(nowMicros);
  return platform::FrameStart((frame / kCursorBlinkFrames + 1) * kCursorBlinkFrames);
}

}  // namespace host::sdl
