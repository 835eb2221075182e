#include "host/common/settle_watch.h"

#include "platform/bios_keyboard.h"
#include "platform/program.h"

namespace host {

bool SettleWatch::Count(IdleReason reason, bool gaveKeysOrButtons) {
  if (reason != IdleReason::Input || gaveKeysOrButtons || platform::KeystrokeWaiting() ||
      platform::ProgramAtWork()) {
    quietPolls_ = 0;
    return false;
  }
  return ++quietPolls_ == kSettledPolls;
}

}  // namespace host
