// Owners for what SDL hands out, so that an early return or a failed step
// cannot leak a window, a renderer, a texture or a surface. SDL_Quit frees
// every window and renderer behind their owners' backs, so whoever holds them
// releases them first (CloseWindow does). Inside host/sdl only.
#pragma once

#include <SDL.h>

#include <memory>

namespace host::sdl {

struct SdlDestroy {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

template <typename Thing>
using SdlHandle = std::unique_ptr<Thing, SdlDestroy>;

}  // namespace host::sdl
