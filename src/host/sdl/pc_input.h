// The input the main thread sent, given to the emulated PC on its own thread:
// keys to the BIOS, buttons and the pointer to the mouse driver, screenshots
// taken of the display. Inside host/sdl only.
#pragma once

namespace host::sdl {

void ResetPcInput();

// Gives the PC every input sent since the last call; true when that held a
// key or a button.
bool FeedInput();

// Puts the mouse driver's position under the person's pointer, from the
// driver's ranges as the program set them now.
void SyncPointer();

// Lets go of every key and button the program was told is down.
void ReleaseHeldKeys();

}  // namespace host::sdl
