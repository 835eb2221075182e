// The host keyboard's lock states (Caps, Num, Scroll Lock) at start-up, read
// without changing them. Inside host/sdl only.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace host::sdl {

// As the BIOS flag byte holds them: Scroll 10h, Num 20h, Caps 40h.
std::uint8_t ReadHostLockStates(SDL_Window* window);

}  // namespace host::sdl
