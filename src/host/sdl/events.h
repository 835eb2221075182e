// The window's events as the emulated PC's input: keys as set-1 scan codes,
// the person's pointer as the mouse driver's position, buttons as its mask. The
// host's own keys (Alt+Enter and F11 for fullscreen, Ctrl+F5 for a screenshot)
// are taken out and never reach the program. Inside host/sdl only.
#pragma once

#include <cstdint>

namespace host::sdl {

void ResetInput();

// Handles every event waiting now.
void PumpEvents();
// Waits for the next event until `deadlineMicros` at the latest (not at all
// when that is less than a millisecond away), then handles every event waiting.
void WaitForEvents(std::uint64_t deadlineMicros);

// Puts the mouse driver's position under the person's pointer, from the
// driver's ranges as the program set them now.
void SyncPointer();

// The person closed the window (or interrupted the terminal).
bool CloseRequested();

// Lets go of every key the program was told is down, as when the window loses
// the keyboard.
void ReleaseHeldKeys();

}  // namespace host::sdl
