#include "host/common/settle_watch.h"

namespace host {

bool SettleWatch::Count(IdleReason reason, bool busy) {
  if (reason != IdleReason::Input || busy) {
    quietPolls_ = 0;
    return false;
  }
  return ++quietPolls_ == kSettledPolls;
}

}  // namespace host
