#include "host/sdl/presenter.h"

#include <SDL.h>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/key_translation.h"

namespace host::sdl {
namespace {

// One stage of the picture's way to the window: the display at its own size,
// its whole-multiple enlargement (nearest neighbour), and the picture at its
// size in the window (linear from the enlargement). A stage is redone only when
// the one before changed, so a frame that changes only the lights costs one
// plain copy.
struct Stage {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool stale = true;
};

// What the program's thread hands over, under the lock.
struct Mailbox {
  std::optional<RgbImage> frame;
  std::uint8_t lights = 0;
  bool redraw = false;  // set with the lights too, and with a frame
  bool targetsLost = false;
  bool stop = false;
};

// The renderer's side, touched by the presenter thread only.
struct Drawing {
  SDL_Renderer* renderer = nullptr;
  Stage source;
  Stage upscaled;
  Stage picture;
  int outputWidth = 0;
  int outputHeight = 0;
  ViewLayout layout;
  std::uint8_t lights = 0;
};

struct PresenterState {
  SDL_Window* window = nullptr;
  Scaling scaling = Scaling::Sharp;
  bool verbose = false;
  std::thread thread;
  std::mutex lock;
  std::condition_variable changed;
  Mailbox mailbox;
  std::optional<std::string> startError;  // set once the renderer is made, or not
  bool started = false;
  Drawing drawing;
};
PresenterState State;

void DestroyStage(Stage& stage) {
  if (stage.texture != nullptr) SDL_DestroyTexture(stage.texture);
  stage = Stage{};
}

// Makes the stage's texture `width` x `height`; false when it cannot be made.
bool SizeStage(Stage& stage, int width, int height, SDL_TextureAccess access, SDL_ScaleMode scaling) {
  if (stage.texture != nullptr && stage.width == width && stage.height == height) return true;
  DestroyStage(stage);
  const Uint32 format =
      access == SDL_TEXTUREACCESS_STREAMING ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGB888;
  stage.texture = SDL_CreateTexture(State.drawing.renderer, format, access, width, height);
  if (stage.texture == nullptr) return false;
  SDL_SetTextureScaleMode(stage.texture, scaling);
  stage.width = width;
  stage.height = height;
  return true;
}

void RenderStage(const Stage& from, Stage& to) {
  SDL_SetRenderTarget(State.drawing.renderer, to.texture);
  SDL_RenderCopy(State.drawing.renderer, from.texture, nullptr, nullptr);
  SDL_SetRenderTarget(State.drawing.renderer, nullptr);
  to.stale = false;
}

// Layout and textures for a source of this size and the window's size now.
bool PrepareStages(int sourceWidth, int sourceHeight) {
  Drawing& drawing = State.drawing;
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(drawing.renderer, &width, &height);
  if (width != drawing.outputWidth || height != drawing.outputHeight ||
      sourceWidth != drawing.source.width || sourceHeight != drawing.source.height) {
    drawing.outputWidth = width;
    drawing.outputHeight = height;
    drawing.layout = LayOutView(width, height, sourceWidth, sourceHeight, State.scaling);
    if (State.verbose) {
      const Rect& picture = drawing.layout.picture;
      std::fprintf(stderr, "quintaro: window %dx%d, picture %d,%d %dx%d\n", width, height,
                   picture.x, picture.y, picture.w, picture.h);
    }
  }
  const Rect& picture = drawing.layout.picture;
  const bool sized =
      SizeStage(drawing.source, sourceWidth, sourceHeight, SDL_TEXTUREACCESS_STREAMING,
                SDL_ScaleModeNearest) &&
      SizeStage(drawing.upscaled, drawing.layout.upscaledWidth, drawing.layout.upscaledHeight,
                SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
      SizeStage(drawing.picture, picture.w, picture.h, SDL_TEXTUREACCESS_TARGET,
                SDL_ScaleModeNearest);
  if (!sized) {
    DestroyStage(drawing.source);
    DestroyStage(drawing.upscaled);
    DestroyStage(drawing.picture);
  }
  return sized;
}

void DrawLights() {
  SDL_Renderer* renderer = State.drawing.renderer;
  const std::uint8_t lights = State.drawing.lights;
  const std::array<bool, 3> on = {(lights & platform::kNumLockBit) != 0,
                                  (lights & platform::kCapsLockBit) != 0,
                                  (lights & platform::kScrollLockBit) != 0};
  for (int light = kNumLight; light <= kScrollLight; ++light) {
    const Rect& r = State.drawing.layout.lights[static_cast<std::size_t>(light)];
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

// `frame`: a new display picture, or none to draw the last one again.
void Draw(const std::optional<RgbImage>& frame) {
  Drawing& drawing = State.drawing;
  const int width = frame ? frame->width : drawing.source.width;
  const int height = frame ? frame->height : drawing.source.height;
  if (width == 0 || !PrepareStages(width, height)) return;
  if (frame) {
    SDL_UpdateTexture(drawing.source.texture, nullptr, frame->pixels.data(), frame->width * 3);
    drawing.source.stale = false;
    drawing.upscaled.stale = true;
  }
  if (drawing.source.stale) return;  // nothing to show yet
  if (drawing.upscaled.stale) {
    RenderStage(drawing.source, drawing.upscaled);
    drawing.picture.stale = true;
  }
  if (drawing.picture.stale) RenderStage(drawing.upscaled, drawing.picture);
  SDL_SetRenderDrawColor(drawing.renderer, 0, 0, 0, 255);
  SDL_RenderClear(drawing.renderer);
  const Rect& picture = drawing.layout.picture;
  const SDL_Rect destination{picture.x, picture.y, picture.w, picture.h};
  SDL_RenderCopy(drawing.renderer, drawing.picture.texture, nullptr, &destination);
  DrawLights();
  SDL_RenderPresent(drawing.renderer);
}

SDL_Renderer* CreateRenderer() {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(State.window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(State.window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

void RunPresenter() {
  // The renderer belongs to the thread that made it.
  SDL_Renderer* renderer = CreateRenderer();
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    State.drawing.renderer = renderer;
    if (renderer == nullptr) State.startError = std::string("cannot draw in a window (") + SDL_GetError() + ")";
    State.started = true;
  }
  State.changed.notify_all();
  if (renderer == nullptr) return;

  for (;;) {
    std::optional<RgbImage> frame;
    {
      std::unique_lock<std::mutex> guard(State.lock);
      State.changed.wait(guard, [] { return State.mailbox.redraw || State.mailbox.stop; });
      if (State.mailbox.stop) break;
      frame = std::move(State.mailbox.frame);
      State.mailbox.frame.reset();
      State.mailbox.redraw = false;
      State.drawing.lights = State.mailbox.lights;
      // Render targets may lose their contents with the window's surface.
      if (State.mailbox.targetsLost) State.drawing.upscaled.stale = true;
      State.mailbox.targetsLost = false;
    }
    Draw(frame);
  }
  DestroyStage(State.drawing.source);
  DestroyStage(State.drawing.upscaled);
  DestroyStage(State.drawing.picture);
  SDL_DestroyRenderer(renderer);
}

}  // namespace

std::optional<std::string> StartPresenter(SDL_Window* window, Scaling scaling, bool verbose) {
  StopPresenter();
  State.window = window;
  State.scaling = scaling;
  State.verbose = verbose;
  State.mailbox = Mailbox{};
  State.drawing = Drawing{};
  State.startError.reset();
  State.started = false;
  State.thread = std::thread(RunPresenter);
  std::unique_lock<std::mutex> guard(State.lock);
  State.changed.wait(guard, [] { return State.started; });
  if (State.startError) {
    guard.unlock();
    State.thread.join();
    return State.startError;
  }
  return std::nullopt;
}

void StopPresenter() {
  if (!State.thread.joinable()) return;
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    State.mailbox.stop = true;
  }
  State.changed.notify_all();
  State.thread.join();
}

void SubmitFrame(std::optional<RgbImage> frame, std::uint8_t lights) {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    if (frame) State.mailbox.frame = std::move(frame);
    State.mailbox.lights = lights;
    State.mailbox.redraw = true;
  }
  State.changed.notify_all();
}

void RedrawFrame() {
  {
    const std::lock_guard<std::mutex> guard(State.lock);
    State.mailbox.redraw = true;
    State.mailbox.targetsLost = true;
  }
  State.changed.notify_all();
}

}  // namespace host::sdl
