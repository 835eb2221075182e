#include "host/sdl/presenter.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "host/sdl/sdl_handles.h"
#include "platform/key_translation.h"

namespace host::sdl {
namespace {

// One stage of the picture's way to the window: the display at its own size,
// its whole-multiple enlargement (nearest neighbour), and the canvas the
// window's size that holds the picture (linear from the enlargement) and the
// lights. A stage is redone only when the one before changed.
//
// A renderer on a graphics card keeps the canvas in a texture and copies it
// whole to each present. Where the drawing is done by the processor (no
// graphics card, or a software rasteriser behind OpenGL, as under Xvfb), SDL's
// own software renderer draws straight into the window's surface, which keeps
// its contents, and a change of the lights alone sends only the lights.
struct Stage {
  SdlHandle<SDL_Texture> texture;
  int width = 0;
  int height = 0;
};

struct PresenterState {
  SDL_Window* window = nullptr;  // the window's module owns it
  SdlHandle<SDL_Renderer> renderer;
  Scaling scaling = Scaling::Sharp;
  bool verbose = false;
  Stage source;
  Stage upscaled;
  Stage canvas;  // unused on the window's surface
  bool onWindowSurface = false;
  ViewLayout layout;
  int outputWidth = 0;
  int outputHeight = 0;
  std::uint8_t lights = 0;
  bool hasPicture = false;
  // What is to be drawn before the next present.
  bool upscaledStale = true;
  bool canvasStale = true;
  bool lightsStale = true;
};
PresenterState State;

void DestroyStage(Stage& stage) { stage = Stage{}; }

void DestroyStages() {
  DestroyStage(State.source);
  DestroyStage(State.upscaled);
  DestroyStage(State.canvas);
}

// Makes the stage's texture `width` x `height`; false when it cannot be made.
// A new texture's contents are undefined, so whatever draws on it is stale.
bool SizeStage(Stage& stage, int width, int height, SDL_TextureAccess access,
               SDL_ScaleMode scaling) {
  if (stage.texture != nullptr && stage.width == width && stage.height == height) return true;
  DestroyStage(stage);
  const Uint32 format =
      access == SDL_TEXTUREACCESS_STREAMING ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGB888;
  stage.texture.reset(SDL_CreateTexture(State.renderer.get(), format, access, width, height));
  if (stage.texture == nullptr) return false;
  SDL_SetTextureScaleMode(stage.texture.get(), scaling);
  stage.width = width;
  stage.height = height;
  State.upscaledStale = true;
  State.canvasStale = true;
  return true;
}

// Layout and the two drawn stages for the source's size and the window's size now.
bool PrepareStages() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(State.renderer.get(), &width, &height);
  const ViewLayout layout =
      LayOutView(width, height, State.source.width, State.source.height, State.scaling);
  if (State.outputWidth != width || State.outputHeight != height ||
      !(layout.picture == State.layout.picture)) {
    State.layout = layout;
    State.outputWidth = width;
    State.outputHeight = height;
    State.canvasStale = true;
    if (State.verbose) {
      const Rect& picture = layout.picture;
      std::fprintf(stderr, "quintaro: window %dx%d, picture %d,%d %dx%d\n", width, height,
                   picture.x, picture.y, picture.w, picture.h);
    }
  }
  const bool sized =
      SizeStage(State.upscaled, layout.upscaledWidth, layout.upscaledHeight,
                SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
      (State.onWindowSurface ||
       SizeStage(State.canvas, width, height, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeNearest));
  if (!sized) {
    DestroyStage(State.upscaled);
    DestroyStage(State.canvas);
  }
  return sized;
}

void DrawLights() {
  SDL_Renderer* renderer = State.renderer.get();
  const std::array<bool, 3> on = {(State.lights & platform::kNumLockBit) != 0,
                                  (State.lights & platform::kCapsLockBit) != 0,
                                  (State.lights & platform::kScrollLockBit) != 0};
  for (int light = kNumLight; light <= kScrollLight; ++light) {
    const Rect& r = State.layout.lights[static_cast<std::size_t>(light)];
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (on[static_cast<std::size_t>(light)]) {
      SDL_SetRenderDrawColor(renderer, 90, 230, 90, 255);
      SDL_RenderFillRect(renderer, &rect);
    } else {
      SDL_SetRenderDrawColor(renderer, 28, 40, 28, 255);
      SDL_RenderFillRect(renderer, &rect);
      SDL_SetRenderDrawColor(renderer, 60, 80, 60, 255);
      SDL_RenderDrawRect(renderer, &rect);
    }
  }
}

void DrawCanvas() {
  SDL_Renderer* renderer = State.renderer.get();
  if (State.upscaledStale) {
    SDL_SetRenderTarget(renderer, State.upscaled.texture.get());
    SDL_RenderCopy(renderer, State.source.texture.get(), nullptr, nullptr);
    State.upscaledStale = false;
  }
  SDL_SetRenderTarget(renderer, State.canvas.texture.get());  // none: the window's surface
  if (State.canvasStale) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const Rect& picture = State.layout.picture;
    const SDL_Rect destination{picture.x, picture.y, picture.w, picture.h};
    SDL_RenderCopy(renderer, State.upscaled.texture.get(), nullptr, &destination);
    State.canvasStale = false;
    State.lightsStale = true;
  }
  if (State.lightsStale) DrawLights();
  State.lightsStale = false;
  SDL_SetRenderTarget(renderer, nullptr);
}

// OpenGL drivers that draw with the processor name themselves so.
bool DrawsWithProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0) return true;
  if (!std::string_view(info.name).starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString == nullptr ? nullptr : getString(kGlRenderer);
  if (name == nullptr) return false;
  const std::string_view rendererName(reinterpret_cast<const char*>(name));
  return rendererName.find("llvmpipe") != std::string_view::npos ||
         rendererName.find("softpipe") != std::string_view::npos ||
         rendererName.find("Software Rasterizer") != std::string_view::npos;
}

SdlHandle<SDL_Renderer> CreateRenderer(SDL_Window* window) {
  SdlHandle<SDL_Renderer> renderer(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (renderer != nullptr && !DrawsWithProcessor(renderer.get())) return renderer;
  renderer.reset();
  State.onWindowSurface = true;
  // Else SDL would keep the window's surface in a texture of an accelerated
  // renderer: the software rasteriser again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SdlHandle<SDL_Renderer>(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
}

// Only the lights changed: on the window's surface, only they are sent.
void PresentLights() {
  std::array<SDL_Rect, 3> rects{};
  for (std::size_t light = 0; light < rects.size(); ++light) {
    const Rect& r = State.layout.lights[light];
    rects[light] = SDL_Rect{r.x, r.y, r.w, r.h};
  }
  SDL_RenderFlush(State.renderer.get());
  SDL_UpdateWindowSurfaceRects(State.window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

std::optional<std::string> StartPresenter(SDL_Window* window, Scaling scaling, bool verbose) {
  StopPresenter();
  State = PresenterState{};
  State.window = window;
  State.scaling = scaling;
  State.verbose = verbose;
  State.renderer = CreateRenderer(window);
  if (State.renderer == nullptr)
    return std::string("cannot draw in a window (") + SDL_GetError() + ")";
  if (verbose) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(State.renderer.get(), &info) == 0) {
      std::fprintf(stderr, "quintaro: renderer %s%s\n", info.name,
                   State.onWindowSurface ? " on the window's surface" : "");
    }
  }
  return std::nullopt;
}

void StopPresenter() {
  // The textures belong to the renderer and go before it.
  DestroyStages();
  State.renderer.reset();
}

void ShowPicture(const RgbImage& picture) {
  if (!SizeStage(State.source, picture.width, picture.height, SDL_TEXTUREACCESS_STREAMING,
                 SDL_ScaleModeNearest)) {
    return;
  }
  SDL_UpdateTexture(State.source.texture.get(), nullptr, picture.pixels.data(), picture.width * 3);
  State.hasPicture = true;
  State.upscaledStale = true;
  State.canvasStale = true;
}

void ShowLights(std::uint8_t lights) {
  if (lights == State.lights) return;
  State.lights = lights;
  State.lightsStale = true;
}

void RedrawWindow() {
  // Render targets may lose their contents with the window's surface.
  State.upscaledStale = true;
  State.canvasStale = true;
}

void PresentChanges() {
  if (State.renderer == nullptr || !State.hasPicture) return;
  if (!State.upscaledStale && !State.canvasStale && !State.lightsStale) return;
  if (!PrepareStages()) return;
  const bool onlyLights = !State.upscaledStale && !State.canvasStale;
  DrawCanvas();
  if (State.onWindowSurface && onlyLights) {
    PresentLights();
    return;
  }
  if (!State.onWindowSurface)
    SDL_RenderCopy(State.renderer.get(), State.canvas.texture.get(), nullptr, nullptr);
  SDL_RenderPresent(State.renderer.get());
}

}  // namespace host::sdl
