#include "host/common/settle_watch.h"

#include "platform/program.h"

namespace host {

bool SettleWatch::Count(IdleReason reason, bool busy) {
  if (reason != IdleReason::Input || busy || platform::ProgramAtWork()) {
    quietPolls_ = 0;
    return false;
  }
  return ++quietPolls_ == kSettledPolls;
}

}  // namespace host
