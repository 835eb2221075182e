#include "host/sdl/pc_input.h"

#include "host/common/input_delivery.h"
#include "host/common/record_player.h"
#include "host/sdl/handover.h"
#include "host/sdl/screenshots.h"

namespace host {
namespace sdl {

bool FeedInput(bool inputPoll) {
  for (const PcInput& input : TakeInput()) QueueInput(input);
  // The pointer moves where the person's is now, after what was sent before.
  if (const auto pixel = PointerPixel())
    QueueInput({.kind = PcInput::Kind::Pointer,
                .x = static_cast<std::uint32_t>(pixel->x),
                .y = static_cast<std::uint32_t>(pixel->y)});
  return DeliverInput(inputPoll);
}

}  // namespace sdl

void TakeAskedScreenshot() { sdl::SaveScreenshotNow(); }
bool ReplayHoldsInput() { return PlayingBack(); }
void TakeOverReplay() { StopPlayback(); }

}  // namespace host
