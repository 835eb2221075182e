#include "host/sdl/window.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "host/common/screen_image.h"
#include "host/common/vga_font.h"
#include "host/sdl/presenter.h"
#include "platform/bios_keyboard.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host::sdl {
namespace {

constexpr char kTitle[] = "Quintaro";
constexpr int kPixelBytes = kGraphicsWidth * kGraphicsHeight;
constexpr int kCellBytes = platform::kTextColumns * platform::kTextRows * 2;

// The VGA blinks the text cursor every 8 frames, and draws it on scan lines 13
// and 14 of the 16-line cell in the colour of the character under it.
constexpr std::uint64_t kCursorBlinkFrames = 8;
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// What the presenter was last given, to tell whether the display changed.
struct ShownDisplay {
  bool valid = false;
  platform::VideoMode mode = platform::VideoMode::Text80x25;
  std::vector<std::uint8_t> memory;  // the pixels or the cells the mode shows
  std::array<std::uint8_t, 768> palette{};
  bool cursorOn = false;
  platform::CursorPosition cursor{};
  std::uint8_t lights = 0;  // drawn beside the picture, not part of it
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

struct WindowState {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  ShownDisplay shown;
  bool systemCursorShown = true;
  std::string status;
  std::optional<std::uint64_t> statusUntil;
  PaletteMotion palette;
};
WindowState State;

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
         std::memcmp(shown.palette.data(), platform::ColourRegisters.data(), shown.palette.size()) != 0 ||
         shown.cursorOn != CursorOn(nowMicros) ||
         (shown.cursorOn && (shown.cursor.column != cursor.column || shown.cursor.row != cursor.row));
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

void TrackPaletteMotion(std::uint64_t nowMicros) {
  PaletteMotion& motion = State.palette;
  if (motion.last != platform::ColourRegisters) {
    if (!motion.moving) motion.first = nowMicros;
    motion.moving = true;
    motion.latest = nowMicros;
    motion.last = platform::ColourRegisters;
  } else if (motion.moving && nowMicros - motion.latest >= kPaletteRestMicros) {
    motion.moving = false;
    const double seconds = static_cast<double>(motion.latest - motion.first) / 1e6;
    std::fprintf(stderr, "quintaro: palette moved from %.3f s for %.3f s (%.1f frames)\n",
                 static_cast<double>(motion.first) / 1e6, seconds,
                 seconds * 1e6 / platform::kFrameMicros);
  }
}

void SetTitle() {
  const std::string title =
      State.status.empty() ? kTitle : std::string(kTitle) + " - " + State.status;
  SDL_SetWindowTitle(State.window, title.c_str());
}

}  // namespace

std::optional<std::string> CreateMainWindow(const WindowSettings& settings) {
  State = WindowState{};
  State.settings = settings;
  SDL_Rect desktop{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const Size size =
      InitialWindowSize(desktop.w, desktop.h, kGraphicsWidth, kGraphicsHeight, settings.scaling);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  State.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                  size.h, flags);
  if (State.window == nullptr) return std::string("cannot open a window (") + SDL_GetError() + ")";
  SDL_SetWindowMinimumSize(State.window, kGraphicsWidth / 2, kGraphicsHeight / 2);
  if (!settings.icon.pixels.empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(settings.icon.pixels.data()), settings.icon.width,
        settings.icon.height, 24, settings.icon.width * 3, SDL_PIXELFORMAT_RGB24);
    if (icon != nullptr) {
      SDL_SetWindowIcon(State.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  if (auto error = StartPresenter(State.window, settings.scaling, settings.verbose)) {
    DestroyMainWindow();
    return error;
  }
  return std::nullopt;
}

void DestroyMainWindow() {
  StopPresenter();
  if (State.window != nullptr) SDL_DestroyWindow(State.window);
  State.window = nullptr;
}

SDL_Window* MainWindow() { return State.window; }

const WindowSettings& Settings() { return State.settings; }

std::optional<std::uint64_t> PublishDisplay(std::uint64_t nowMicros) {
  if (State.window == nullptr) return std::nullopt;
  if (State.settings.verbose) TrackPaletteMotion(nowMicros);
  const std::uint8_t lights = platform::KeyboardLights();
  if (DisplayChanged(nowMicros)) {
    RgbImage image = RenderScreen();
    RememberDisplay(nowMicros);
    if (State.shown.cursorOn) DrawTextCursor(image);
    State.shown.lights = lights;
    SubmitFrame(std::move(image), lights);
  } else if (lights != State.shown.lights) {
    State.shown.lights = lights;
    SubmitFrame(std::nullopt, lights);
  }
  if (InGraphicsMode()) return std::nullopt;
  const std::uint64_t frame = platform::FrameAt(nowMicros);
  return platform::FrameStart((frame / kCursorBlinkFrames + 1) * kCursorBlinkFrames);
}

void InvalidateWindow() { RedrawFrame(); }

void ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(State.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(State.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  RedrawFrame();
}

PicturePoint GridPixelAtWindowPoint(int x, int y) {
  // Mouse events count window points; the layout counts pixels, which differ on
  // high-density displays. The presenter lays the picture out by the same rule.
  int windowWidth = 1;
  int windowHeight = 1;
  int pixelWidth = 1;
  int pixelHeight = 1;
  SDL_GetWindowSize(State.window, &windowWidth, &windowHeight);
  SDL_GetWindowSizeInPixels(State.window, &pixelWidth, &pixelHeight);
  const ViewLayout layout =
      LayOutView(pixelWidth, pixelHeight, kGraphicsWidth, kGraphicsHeight, State.settings.scaling);
  const int pixelX = static_cast<int>(std::int64_t{x} * pixelWidth / std::max(1, windowWidth));
  const int pixelY = static_cast<int>(std::int64_t{y} * pixelHeight / std::max(1, windowHeight));
  return PicturePixelAt(layout.picture, kGraphicsWidth, kGraphicsHeight, pixelX, pixelY);
}

void ShowSystemCursor(bool shown) {
  if (shown == State.systemCursorShown) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  State.systemCursorShown = shown;
}

void ShowStatus(const std::string& text, std::uint64_t nowMicros, std::uint64_t forMicros) {
  State.status = text;
  State.statusUntil = forMicros == 0 ? std::nullopt : std::optional(nowMicros + forMicros);
  std::fprintf(stderr, "quintaro: %s\n", text.c_str());
  SetTitle();
}

std::optional<std::uint64_t> StatusDeadline() { return State.statusUntil; }

void ExpireStatus(std::uint64_t nowMicros) {
  if (!State.statusUntil || nowMicros < *State.statusUntil) return;
  State.status.clear();
  State.statusUntil.reset();
  SetTitle();
}

void HideMainWindow() { SDL_HideWindow(State.window); }

void RestoreMainWindow() {
  SDL_ShowWindow(State.window);
  SDL_RaiseWindow(State.window);
  RedrawFrame();
}

}  // namespace host::sdl
