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

// The idle of every host on the virtual clock, at its moment `now`: the clock
// moves to the wait's next moment, no sooner than the host lets it, and the
// host serves that moment. The host defines the two below at link time, as
// it defines the host seam.
void IdleOnVirtualClock(IdleReason reason, std::uint64_t untilMicros, std::uint64_t now,
                        std::uint64_t inputStepMicros = kInputStepMicros);

// What the host does at an idle at `now` of the PC's clock: the input given
// (a person's, a record's due input, a script's), a close answered, a
// printout ended; `newPoll` for the idle's first look, false for a look
// after a sleep (on the real clock, host/common/pc_idle.h).
void ServeIdle(IdleReason reason, std::uint64_t now, bool newPoll);
// Waits until the host lets the clock move from `now` to `next` (a host with a
// person keeps it to real time, showing the display as the program left it),
// then moves it there.
void PaceVirtualClock(std::uint64_t now, std::uint64_t next);

}  // namespace host
