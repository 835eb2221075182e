// The window's events, on the main thread, turned into the emulated PC's input:
// keys as set-1 scan codes, the person's pointer as a picture pixel, buttons as
// the driver's mask, all sent to the PC's thread. The host's own keys (Alt+Enter
// and F11 for fullscreen, Ctrl+F5 for a screenshot) are taken out and never
// reach the program. Closing the window asks the program to end. Inside
// host/sdl only.
#pragma once

union SDL_Event;

namespace host::sdl {

void ResetInput();

void HandleEvent(const SDL_Event& event);

// Shows or hides the system cursor for where the pointer is now; `pointerDrawn`:
// the program draws its own pointer over the picture.
void UpdateSystemCursor(bool pointerDrawn);

}  // namespace host::sdl
