// The input the main thread sent, given to the emulated PC on its own thread:
// keys to the BIOS, buttons and the pointer to the mouse driver, screenshots
// taken of the display. Input goes in the order it was sent, except that a
// button's release waits until the program has read the press
// (host/common/input_pacing.h), and what came after the release waits with it;
// pointer moves are not queued: the newest position is the one given.
// Inside host/sdl only.
#pragma once

namespace host::sdl {

void ResetPcInput();

// Gives the PC the input sent since the last call that may go now, and puts
// the mouse driver's position under the person's pointer (from the driver's
// ranges as the program set them now) unless a record played back moves it.
// `inputPoll`: the program polls for input. True when a key or a button went.
bool FeedInput(bool inputPoll);

// The program may not have read all it was given, or input waits for its next
// polls: a poll for input should be followed by another without sleeping.
bool InputPending();

// A mouse button is down for the program.
bool ButtonsDown();

// Lets go of every key and button the program was told is down.
void ReleaseHeldKeys();

}  // namespace host::sdl
