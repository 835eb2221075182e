// The input the main thread sent, handed to the PC's input delivery
// (host/common/input_delivery.h) at an idle, with the person's newest pointer
// pixel; Ctrl+F5's screenshots are taken there in their place. Inside
// host/sdl only.
#pragma once

namespace host::sdl {

// Gives the PC the input sent since the last call that may go now.
// `inputPoll`: the program polls for input. True when a key or a button went.
bool FeedInput(bool inputPoll);

}  // namespace host::sdl
