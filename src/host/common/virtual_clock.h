// The virtual clock's one rule, shared by every host that runs the PC on it:
// the headless host always, a window or a page while it records or replays.
// The clock moves only when the program waits: a wait for the retrace or a
// delay jumps to the moment the wait can end, and each poll for input that
// finds nothing moves it by a small step. Two runs that get the same input at
// the same moments of this clock see the same clock at every wait, so they take
// the same branches everywhere.
#pragma once

#include <cstdint>

#include "platform/host_seam.h"

namespace host {

// 1 ms: far below the half second of the light chaser's tick.
inline constexpr std::uint64_t kInputStepMicros = 1000;

// The clock after the program idles at `now` for `reason` until `untilMicros`.
// Always later than `now`, so no wait spins for ever and each idle has a
// moment of its own.
std::uint64_t NextVirtualMoment(std::uint64_t now, IdleReason reason, std::uint64_t untilMicros,
                                std::uint64_t inputStepMicros = kInputStepMicros);

}  // namespace host
