#include "host/web/page_input.h"

#include "host/common/pointer_units.h"
#include "host/common/settle_watch.h"
#include "host/web/input_queue.h"
#include "host/web/page_bridge.h"
#include "host/web/page_records.h"
#include "host/web/page_screenshots.h"
#include "host/web/page_words.h"
#include "platform/mouse_driver.h"

namespace host::web {
namespace {

struct InputState {
  std::uint32_t pointerSpanX = 0;
  std::uint32_t pointerSpanY = 0;
  InputQueue queue;
  std::uint64_t eventsTaken = 0;
  SettleWatch settling;
};
InputState State;

// The program draws its own pointer at the pixel the driver's position gives;
// the person's pointer is put there in the driver's units, at every idle, as
// the program may change the ranges.
void SyncPointer() {
  // A record played back moves the pointer until the person takes over.
  if (ReplayHoldsInput()) return;
  const PointerState& pointer = State.queue.Pointer();
  if (!platform::MouseDriverInstalled() || !pointer.known) return;
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.x), State.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.y), State.pointerSpanY,
                         platform::MouseVerticalRange()));
}

// The page's events, as many as may go now; the number taken.
int TakeEvents(bool inputPoll) {
  int dropped = 0;
  while (const auto event = page::TakeEvent()) {
    // While a record plays back, the person's keys and buttons only take the
    // reader over; the one that does ends the playback and nothing else.
    if (ReplayHoldsInput() &&
        (event->kind == EventKind::Key || event->kind == EventKind::Buttons)) {
      OfferTakeOver(*event);
      ++dropped;
      continue;
    }
    State.queue.Push(*event);
  }
  const int taken = dropped + State.queue.Deliver(inputPoll);
  for (int shot = State.queue.TakeScreenshotRequests(); shot > 0; --shot) TakeScreenshot();
  return taken;
}

}  // namespace

void ResetPageInput(std::uint32_t pointerSpanX, std::uint32_t pointerSpanY) {
  State = InputState{.pointerSpanX = pointerSpanX, .pointerSpanY = pointerSpanY};
}

bool InputPending() { return State.queue.Unread(); }
bool ButtonsDown() { return State.queue.ButtonsDown(); }

void TakeInput(IdleReason reason, std::uint64_t nowMicros, bool newPoll) {
  const int taken = TakeEvents(newPoll && reason == IdleReason::Input);
  State.eventsTaken += static_cast<std::uint64_t>(taken);
  // Settled, the screen is as the person sees it: its words are offered then.
  if (newPoll) {
    if (State.settling.Count(reason, taken > 0)) OfferScreenWords();
  } else if (taken > 0) {
    State.settling.Restart();
  }
  PlayDueRecordInput(nowMicros);
  SyncPointer();
  if (reason == IdleReason::Input) page::ReportInput(State.settling.Settled(), State.eventsTaken);
}

}  // namespace host::web
