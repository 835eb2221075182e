#include "host/common/pc_idle.h"

#include <algorithm>

#include "host/common/input_delivery.h"
#include "host/common/input_pacing.h"

namespace host {

void IdleOnRealClock(IdleReason reason, std::uint64_t untilMicros) {
  const std::uint64_t now = RealIdleMicros();
  ServeIdle(reason, now, true);
  std::uint64_t deadline = untilMicros;
  if (const auto changes = ShowIdleDisplay(now))
    deadline = std::min(deadline, std::max(*changes, now));
  if (reason == IdleReason::Input) {
    // The program reads what it was given, and sees a light step, only at its
    // next polls.
    CountLightSteps(now);
    if (InputUnread()) return;
    deadline = std::min(deadline, InputWaitEnd(now, ButtonsDown()));
  }
  if (const auto own = HostIdleMoment(now)) deadline = std::min(deadline, std::max(*own, now));
  if (SleepIdle(reason, RealIdleMicros(), deadline)) ServeIdle(reason, RealIdleMicros(), false);
}

}  // namespace host
