// The idle of a host that runs the PC for a person (the window, the page), on
// the real clock or on the virtual one (while it records or replays). Every
// busy loop of the program comes to host::Idle when it finds nothing new, and
// the host's Idle calls one of the two below:
//
//   real clock     serve (input, a record's due input, a close, printouts),
//                  show the display, and unless the program has input still to
//                  read, sleep until its wait can end (input_pacing.h for a
//                  wait for input), then serve again what ended the sleep
//   virtual clock  IdleOnVirtualClock (virtual_clock.h): move the clock to
//                  the wait's next moment, no sooner than real time allows,
//                  then serve at that moment; the headless host's idle too
//
// What differs between hosts is below and in virtual_clock.h (ServeIdle,
// PaceVirtualClock), defined by each at link time, as the host seam is: no
// call through a pointer lies on the way to a sleep, which the page's
// Asyncify needs.
#pragma once

#include <cstdint>
#include <optional>

#include "host/common/virtual_clock.h"
#include "platform/host_seam.h"

namespace host {

// --- defined by the host -------------------------------------------------------

// Real time since the PC powered on, in microseconds.
std::uint64_t RealIdleMicros();
// Shows the display as the program left it at `now`; the moment it changes by
// itself (a blinking cursor), if it does.
std::optional<std::uint64_t> ShowIdleDisplay(std::uint64_t now);
// The host's own next moment at which an idle must look (a printout's end, a
// status's expiry), if any.
std::optional<std::uint64_t> HostIdleMoment(std::uint64_t now);
// Sleeps from `now` toward `until` on real time (or lets the program poll on
// when that is too near); true when the idle is to look again: what ended
// the sleep may be input.
bool SleepIdle(IdleReason reason, std::uint64_t now, std::uint64_t until);

// --- the idle -------------------------------------------------------------------

void IdleOnRealClock(IdleReason reason, std::uint64_t untilMicros);

}  // namespace host
