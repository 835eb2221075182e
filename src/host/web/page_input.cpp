#include "host/web/page_input.h"

#include <optional>
#include <utility>

#include "host/common/input_delivery.h"
#include "host/common/settle_watch.h"
#include "host/web/input_queue.h"
#include "host/web/page_bridge.h"
#include "host/web/page_records.h"
#include "host/web/page_words.h"

namespace host::web {
namespace {

struct InputState {
  InputQueue queue;
  std::uint64_t eventsTaken = 0;
  SettleWatch settling;
  // What the page was last told; a poll that changes neither tells it nothing,
  // so a menu that waits sends the page no message at each poll.
  std::optional<std::pair<bool, std::uint64_t>> reported;
};
InputState State;

void ReportInputIfChanged() {
  const std::pair now{State.settling.Settled(), State.eventsTaken};
  if (State.reported == now) return;
  State.reported = now;
  page::ReportInput(now.first, now.second);
}

}  // namespace

void ResetPageInput(std::uint32_t pointerSpanX, std::uint32_t pointerSpanY) {
  State = InputState{};
  ResetInputDelivery(pointerSpanX, pointerSpanY);
}

void TakeInput(IdleReason reason, std::uint64_t nowMicros, bool newPoll) {
  bool taken = false;
  while (const auto event = page::TakeEvent()) {
    State.queue.Push(*event);
    ++State.eventsTaken;
    taken = true;
  }
  const bool busy = DeliverInput(newPoll && reason == IdleReason::Input);
  // Settled, the screen is as the person sees it: its words are offered then.
  if (newPoll) {
    if (State.settling.Count(reason, busy)) OfferScreenWords();
  } else if (taken) {
    State.settling.Restart();
  }
  PlayDueRecordInput(nowMicros);
  if (reason == IdleReason::Input) ReportInputIfChanged();
}

}  // namespace host::web
