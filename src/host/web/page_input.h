// The page's input given to the emulated PC at an idle: its events through the
// input queue to the input delivery (host/common/input_delivery.h; a record
// played back takes the keys and buttons until the person takes over), and
// whether the program has settled into waiting for input, which the page's
// tests and its service worker wait for, and when it has, the screen's words.
#pragma once

#include <cstdint>

#include "platform/host_seam.h"

namespace host::web {

// The largest pointer position the program draws, in each direction.
void ResetPageInput(std::uint32_t pointerSpanX, std::uint32_t pointerSpanY);
// Gives the PC the page's events (and a record's that are due at `nowMicros`);
// `newPoll` for an idle's first look, false for a look after its sleep.
void TakeInput(IdleReason reason, std::uint64_t nowMicros, bool newPoll);

}  // namespace host::web
