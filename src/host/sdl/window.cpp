#include "host/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "host/common/screen_image.h"
#include "host/common/vga_font.h"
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

// What the window last showed, to tell whether the display changed.
struct ShownDisplay {
  bool valid = false;
  platform::VideoMode mode = platform::VideoMode::Text80x25;
  std::vector<std::uint8_t> memory;  // the pixels or the cells the mode shows
  std::array<std::uint8_t, 768> palette{};
  bool cursorOn = false;
  platform::CursorPosition cursor{};
  std::uint8_t lights = 0;  // drawn beside the picture, not part of it
};

struct WindowState {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* source = nullptr;    // the display at its own size
  SDL_Texture* upscaled = nullptr;  // the whole-multiple enlargement
  int sourceWidth = 0;
  int sourceHeight = 0;
  int upscaledWidth = 0;
  int upscaledHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  ViewLayout layout;
  ShownDisplay shown;
  bool dirty = true;  // the window needs drawing whatever the display does
  bool sourceStale = true;    // the source texture does not hold the display
  bool upscaledStale = true;  // the enlargement does not hold the source texture
  bool presented = false;
  std::uint64_t lastPresent = 0;
  std::uint64_t refreshMicros = 16667;
  bool systemCursorShown = true;
  std::string status;
  std::optional<std::uint64_t> statusUntil;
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

bool DisplayChanged(std::uint64_t nowMicros) {
  const ShownDisplay& shown = State.shown;
  const auto memory = ShownMemory();
  const auto cursor = platform::ConsoleCursor();
  // Called at every idle, so plain memcmp: the display is 64 KB.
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
  const auto attributeOffset = static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2 + 1);
  const std::uint8_t colourRegister =
      platform::TextColourRegister(platform::Byte(platform::kTextSegment, attributeOffset));
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const int pixel = (row * kGlyphHeight + line) * image.width + column * kGlyphWidth + x;
      for (int component = 0; component < 3; ++component) {
        image.pixels[static_cast<std::size_t>(pixel) * 3 + component] = platform::ExpandColourComponent(
            platform::ColourRegisters[colourRegister * 3 + component]);
      }
    }
  }
}

void DestroyTextures() {
  if (State.source != nullptr) SDL_DestroyTexture(State.source);
  if (State.upscaled != nullptr) SDL_DestroyTexture(State.upscaled);
  State.source = nullptr;
  State.upscaled = nullptr;
  State.sourceWidth = State.sourceHeight = State.upscaledWidth = State.upscaledHeight = 0;
  State.sourceStale = State.upscaledStale = true;
}

void ReportLayout() {
  if (!State.settings.verbose) return;
  const Rect& picture = State.layout.picture;
  std::fprintf(stderr, "quintaro: window %dx%d, picture %d,%d %dx%d\n", State.outputWidth,
               State.outputHeight, picture.x, picture.y, picture.w, picture.h);
}

// Textures and layout for the display's size and the window's size now.
bool PrepareTextures(int sourceWidth, int sourceHeight) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(State.renderer, &width, &height);
  const bool layoutChanged = width != State.outputWidth || height != State.outputHeight ||
                             sourceWidth != State.sourceWidth || sourceHeight != State.sourceHeight;
  if (layoutChanged) {
    State.outputWidth = width;
    State.outputHeight = height;
    State.layout = LayOutView(width, height, sourceWidth, sourceHeight, State.settings.scaling);
    ReportLayout();
  }
  if (sourceWidth != State.sourceWidth || sourceHeight != State.sourceHeight ||
      State.layout.upscaledWidth != State.upscaledWidth ||
      State.layout.upscaledHeight != State.upscaledHeight) {
    DestroyTextures();
    State.source = SDL_CreateTexture(State.renderer, SDL_PIXELFORMAT_RGB24,
                                     SDL_TEXTUREACCESS_STREAMING, sourceWidth, sourceHeight);
    State.upscaled = SDL_CreateTexture(State.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_TARGET, State.layout.upscaledWidth,
                                       State.layout.upscaledHeight);
    if (State.source == nullptr || State.upscaled == nullptr) {
      DestroyTextures();
      return false;
    }
    SDL_SetTextureScaleMode(State.source, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(State.upscaled, SDL_ScaleModeLinear);
    State.sourceWidth = sourceWidth;
    State.sourceHeight = sourceHeight;
    State.upscaledWidth = State.layout.upscaledWidth;
    State.upscaledHeight = State.layout.upscaledHeight;
  }
  return true;
}

void DrawLights() {
  const std::uint8_t lights = State.shown.lights;
  const std::array<bool, 3> on = {(lights & platform::kNumLockBit) != 0,
                                  (lights & platform::kCapsLockBit) != 0,
                                  (lights & platform::kScrollLockBit) != 0};
  for (int light = kNumLight; light <= kScrollLight; ++light) {
    const Rect& r = State.layout.lights[static_cast<std::size_t>(light)];
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (on[static_cast<std::size_t>(light)]) {
      SDL_SetRenderDrawColor(State.renderer, 90, 230, 90, 255);
      SDL_RenderFillRect(State.renderer, &rect);
    } else {
      SDL_SetRenderDrawColor(State.renderer, 28, 40, 28, 255);
      SDL_RenderFillRect(State.renderer, &rect);
      SDL_SetRenderDrawColor(State.renderer, 60, 80, 60, 255);
      SDL_RenderDrawRect(State.renderer, &rect);
    }
  }
}

// The display is uploaded and enlarged again only when it changed; a new window
// size or a change of the lights alone reuses the enlargement.
void DrawFrame(std::uint64_t nowMicros, bool displayChanged) {
  const bool graphics = InGraphicsMode();
  if (!PrepareTextures(graphics ? kGraphicsWidth : kTextImageWidth,
                       graphics ? kGraphicsHeight : kTextImageHeight)) {
    return;
  }
  if (displayChanged || State.sourceStale) {
    RgbImage image = RenderScreen();
    RememberDisplay(nowMicros);
    if (State.shown.cursorOn) DrawTextCursor(image);
    SDL_UpdateTexture(State.source, nullptr, image.pixels.data(), image.width * 3);
    State.sourceStale = false;
    State.upscaledStale = true;
  }
  if (State.upscaledStale) {
    // Nearest neighbour up to the whole multiple; the copy into the window below
    // is the linear step down to the picture's size.
    SDL_SetRenderTarget(State.renderer, State.upscaled);
    SDL_RenderCopy(State.renderer, State.source, nullptr, nullptr);
    SDL_SetRenderTarget(State.renderer, nullptr);
    State.upscaledStale = false;
  }
  State.shown.lights = platform::KeyboardLights();
  SDL_SetRenderDrawColor(State.renderer, 0, 0, 0, 255);
  SDL_RenderClear(State.renderer);
  const Rect& picture = State.layout.picture;
  const SDL_Rect destination{picture.x, picture.y, picture.w, picture.h};
  SDL_RenderCopy(State.renderer, State.upscaled, nullptr, &destination);
  DrawLights();
  SDL_RenderPresent(State.renderer);
  State.dirty = false;
}

// A present waits for the monitor's next refresh. During a retrace wait it may
// only go out while that wait cannot reach past the next frame, or the program
// would miss a retrace; later in the frame it waits for the next one.
bool PresentKeepsRetrace(std::uint64_t nowMicros) {
  const std::uint64_t intoFrame = nowMicros - platform::FrameStart(platform::FrameAt(nowMicros));
  const double budget = 2 * platform::kFrameMicros - 1000.0 - static_cast<double>(State.refreshMicros);
  return budget <= 0 || static_cast<double>(intoFrame) < budget;
}

void SetTitle() {
  const std::string title = State.status.empty() ? kTitle : std::string(kTitle) + " \u2014 " + State.status;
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
  State.renderer = SDL_CreateRenderer(
      State.window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (State.renderer == nullptr) {
    State.renderer = SDL_CreateRenderer(State.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (State.renderer == nullptr) {
    const std::string error = std::string("cannot draw in a window (") + SDL_GetError() + ")";
    DestroyMainWindow();
    return error;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(State.window, &mode) == 0 && mode.refresh_rate > 0) {
    State.refreshMicros = static_cast<std::uint64_t>(1000000 / mode.refresh_rate);
  }
  if (!settings.icon.pixels.empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(settings.icon.pixels.data()), settings.icon.width,
        settings.icon.height, 24, settings.icon.width * 3, SDL_PIXELFORMAT_RGB24);
    if (icon != nullptr) {
      SDL_SetWindowIcon(State.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  return std::nullopt;
}

void DestroyMainWindow() {
  DestroyTextures();
  if (State.renderer != nullptr) SDL_DestroyRenderer(State.renderer);
  if (State.window != nullptr) SDL_DestroyWindow(State.window);
  State.renderer = nullptr;
  State.window = nullptr;
}

const WindowSettings& Settings() { return State.settings; }

std::optional<std::uint64_t> PresentDisplay(std::uint64_t nowMicros, IdleReason reason) {
  if (State.renderer == nullptr) return std::nullopt;
  const bool displayChanged = DisplayChanged(nowMicros);
  if (displayChanged || State.dirty || State.shown.lights != platform::KeyboardLights()) {
    // One frame a monitor refresh: a present never queues behind another.
    const std::uint64_t due = State.presented ? State.lastPresent + State.refreshMicros - 500 : 0;
    if (nowMicros < due) return due;
    if (reason == IdleReason::Retrace && !PresentKeepsRetrace(nowMicros)) {
      return platform::FrameStart(platform::FrameAt(nowMicros) + 1);
    }
    DrawFrame(nowMicros, displayChanged);
    State.presented = true;
    State.lastPresent = nowMicros;
  }
  if (InGraphicsMode()) return std::nullopt;
  const std::uint64_t frame = platform::FrameAt(nowMicros);
  return platform::FrameStart((frame / kCursorBlinkFrames + 1) * kCursorBlinkFrames);
}

void InvalidateWindow() {
  State.dirty = true;
  // Render targets may lose their contents with the window's surface.
  State.upscaledStale = true;
}

void ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(State.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(State.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  State.dirty = true;
}

PicturePoint GridPixelAtWindowPoint(int x, int y) {
  // Mouse events count window points; the layout counts output pixels, which
  // differ on high-density displays.
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(State.window, &windowWidth, &windowHeight);
  const int outputX = static_cast<int>(std::int64_t{x} * State.outputWidth / std::max(1, windowWidth));
  const int outputY = static_cast<int>(std::int64_t{y} * State.outputHeight / std::max(1, windowHeight));
  return PicturePixelAt(State.layout.picture, kGraphicsWidth, kGraphicsHeight, outputX, outputY);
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
  State.dirty = true;
}

}  // namespace host::sdl
