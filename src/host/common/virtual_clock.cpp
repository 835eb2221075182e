#include "host/common/virtual_clock.h"

#include <algorithm>

namespace host {

std::uint64_t NextVirtualMoment(std::uint64_t now, IdleReason reason, std::uint64_t untilMicros,
                                std::uint64_t inputStepMicros) {
  if (reason == IdleReason::Input) return now + inputStepMicros;
  // A wait whose end has come already still moves time, or the program could
  // spin on it for ever.
  return std::max(untilMicros, now + 1);
}

void IdleOnVirtualClock(IdleReason reason, std::uint64_t untilMicros, std::uint64_t now,
                        std::uint64_t inputStepMicros) {
  const std::uint64_t next = NextVirtualMoment(now, reason, untilMicros, inputStepMicros);
  PaceVirtualClock(now, next);
  ServeIdle(reason, next, true);
}

}  // namespace host
