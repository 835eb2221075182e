#include "host/sdl/pc_input.h"

#include "host/common/input_delivery.h"
#include "host/common/record_player.h"
#include "host/sdl/handover.h"
#include "host/sdl/screenshots.h"

namespace host {
namespace sdl {

bool FeedInput(bool inputPoll) {
  for (const PcInput& input : TakeInput()) QueueInput(input);
  if (const auto pixel = PointerPixel())
    PointAt(static_cast<std::uint32_t>(pixel->x), static_cast<std::uint32_t>(pixel->y));
  return DeliverInput(inputPoll);
}

}  // namespace sdl

void TakeAskedScreenshot() { sdl::SaveScreenshotNow(); }
bool ReplayHoldsInput() { return PlayingBack(); }
void TakeOverReplay() { StopPlayback(); }

}  // namespace host
