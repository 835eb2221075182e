// The two clocks a run of the page goes by, and how an idle sleeps on each.
// On real time (the page's monotonic clock since power-on) a retrace wait or a
// delay sleeps to its moment (a late wake-up is harmless, the retrace bit is
// read as set by the first poll of a frame), a wait for input until an event or
// the light chaser's next tick. While the page records a reading or plays one
// back, the PC runs on the virtual clock instead (host/common/virtual_clock.h),
// paced to real time, so that a record replays exactly in any host.
#pragma once

#include <cstdint>

#include "platform/host_seam.h"

namespace host::web {

// The run starts now; on the virtual clock with `virtualClock`.
void StartClocks(bool virtualClock);
std::uint64_t RunMicros();
void IdleOnClock(IdleReason reason, std::uint64_t untilMicros);

}  // namespace host::web
