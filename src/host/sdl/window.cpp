#include "host/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "host/common/screen_image.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_handles.h"

namespace host::sdl {
namespace {

constexpr char kTitle[] = "Quintaro";

struct WindowState {
  WindowSettings settings;
  SdlHandle<SDL_Window> window;
  bool systemCursorShown = true;
};
WindowState State;

void SetIcon(const RgbImage& icon) {
  if (icon.pixels.empty()) return;
  // SDL copies the icon, and only reads the pixels it is lent.
  const SdlHandle<SDL_Surface> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                         icon.height, 24, icon.width * 3, SDL_PIXELFORMAT_RGB24));
  if (surface == nullptr) return;
  SDL_SetWindowIcon(State.window.get(), surface.get());
}

}  // namespace

std::optional<std::string> CreateMainWindow(const WindowSettings& settings) {
  State = WindowState{};
  State.settings = settings;
  SDL_Rect desktop{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const Size size =
      InitialWindowSize(desktop.w, desktop.h, kGraphicsWidth, kGraphicsHeight, settings.scaling);
  // Hidden until its renderer is made: making one may recreate the window,
  // which nobody should see (nor find and lose).
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  State.window.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.w, size.h, flags));
  if (State.window == nullptr) return std::string("cannot open a window (") + SDL_GetError() + ")";
  SDL_SetWindowMinimumSize(State.window.get(), kGraphicsWidth / 2, kGraphicsHeight / 2);
  SetIcon(settings.icon);
  if (auto error = StartPresenter(State.window.get(), settings.scaling, settings.verbose)) {
    DestroyMainWindow();
    return error;
  }
  SDL_ShowWindow(State.window.get());
  return std::nullopt;
}

void DestroyMainWindow() {
  // The renderer belongs to the window and goes before it.
  StopPresenter();
  State.window.reset();
}

SDL_Window* MainWindow() { return State.window.get(); }

const WindowSettings& Settings() { return State.settings; }

void ToggleFullscreen() {
  const bool fullscreen =
      (SDL_GetWindowFlags(State.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(State.window.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  RedrawWindow();
}

PicturePoint GridPixelAtWindowPoint(int x, int y) {
  // Mouse events count window points; the layout counts pixels, which differ on
  // high-density displays. The presenter lays the picture out by the same rule.
  int windowWidth = 1;
  int windowHeight = 1;
  int pixelWidth = 1;
  int pixelHeight = 1;
  SDL_GetWindowSize(State.window.get(), &windowWidth, &windowHeight);
  SDL_GetWindowSizeInPixels(State.window.get(), &pixelWidth, &pixelHeight);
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

void SetWindowStatus(const std::string& status) {
  const std::string title = status.empty() ? kTitle : std::string(kTitle) + " - " + status;
  SDL_SetWindowTitle(State.window.get(), title.c_str());
}

}  // namespace host::sdl
