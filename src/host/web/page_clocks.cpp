#include "host/web/page_clocks.h"

#include <algorithm>

#include "host/common/input_delivery.h"
#include "host/common/input_pacing.h"
#include "host/common/virtual_clock.h"
#include "host/web/page_bridge.h"
#include "host/web/page_display.h"
#include "host/web/page_input.h"
#include "host/web/page_printer.h"
#include "host/web/web_host.h"
#include "platform/bios_keyboard.h"

namespace host::web {
namespace {

// Shorter waits are not worth a trip through the browser's timers.
constexpr std::uint64_t kShortestSleepMicros = 1'000;
// On the virtual clock the program may run behind real time (its work takes no
// virtual time); it catches up without sleeping, but gives the browser its
// thread at least this often, for the person's input and the picture.
constexpr double kLongestRunMillis = 10;
// It may also run this far ahead of real time: a wait for input, which polls
// every virtual millisecond, then gives the browser its thread once in eight
// polls instead of at each, and still nothing shows a moment before its time by
// more than half a frame.
constexpr double kLeadMillis = 8;
// On real time a program behind it (a slow CPU in a fade) finds every wait
// already over and never sleeps: it gives the browser its thread at least this
// often, so that the page never stops answering for long.
constexpr double kLongestRealRunMillis = 50;

struct ClockState {
  double runStartMillis = 0;  // the page's clock when the PC powered on
  bool virtualClock = false;
  std::uint64_t virtualMicros = 0;
  double lastYieldMillis = 0;
};
ClockState State;

// The moment of the page's clock `micros` after the run started.
double RunMillis(std::uint64_t micros) {
  return State.runStartMillis + static_cast<double>(micros) / 1000;
}

std::uint64_t RealMicros() {
  return static_cast<std::uint64_t>((page::NowMillis() - State.runStartMillis) * 1000);
}

// What an idle gives the PC at the moment `now` of whichever clock runs it,
// and the finished printout to the page.
void ServeIdle(IdleReason reason, std::uint64_t now) {
  TakeInput(reason, now, true);
  // The lights are shown from their state; their history is not kept.
  platform::TakeLightChanges();
  HandFinishedPrintout(now);
}

// A poll for input does not sleep while the program may not have read what it
// was given; the events that end a sleep are given before the idle
// returns, so the program sees them at the poll that waited.
void IdleOnRealTime(IdleReason reason, std::uint64_t untilMicros) {
  std::uint64_t now = RealMicros();
  ServeIdle(reason, now);
  ShowDisplay(now);
  if (reason == IdleReason::Input && InputUnread()) return;

  std::uint64_t deadline = untilMicros;
  if (reason == IdleReason::Input) deadline = std::min(deadline, InputWaitEnd(now, ButtonsDown()));
  if (const auto printed = PrintoutDeadline())
    deadline = std::min(deadline, std::max(*printed, now));
  if (const auto shown = NextDisplayMoment(now)) deadline = std::min(deadline, *shown);

  now = RealMicros();
  if (deadline >= now + kShortestSleepMicros) {
    page::Sleep(static_cast<double>(deadline - now) / 1000, true);
  } else if (page::NowMillis() - State.lastYieldMillis >= kLongestRealRunMillis) {
    page::Sleep(0, false);
  } else {
    return;
  }
  State.lastYieldMillis = page::NowMillis();
  TakeInput(reason, RealMicros(), false);
}

// The virtual clock keeps to real time: the idle sleeps until the clock's next
// moment is near enough, then moves the clock there and gives the PC the
// page's events. Events that come during the sleep wait for that moment, which
// is the one the record gives them. Only what the browser can show is drawn:
// the display as the program left it, before the browser gets its thread.
void IdleOnVirtualClock(IdleReason reason, std::uint64_t untilMicros) {
  const std::uint64_t next = NextVirtualMoment(State.virtualMicros, reason, untilMicros);
  for (bool shown = false;; shown = true) {
    const double now = page::NowMillis();
    const double ahead = RunMillis(next) - now;
    if (ahead <= kLeadMillis && now - State.lastYieldMillis < kLongestRunMillis) break;
    if (!shown) ShowDisplay(State.virtualMicros);
    page::Sleep(std::max(ahead, 0.0), false);
    State.lastYieldMillis = page::NowMillis();
    if (page::RestartRequested()) throw RunRestart{};
  }
  State.virtualMicros = next;
  ServeIdle(reason, next);
}

}  // namespace

void StartClocks(bool virtualClock) {
  State = ClockState{.runStartMillis = page::NowMillis(), .virtualClock = virtualClock};
  State.lastYieldMillis = State.runStartMillis;
}

std::uint64_t RunMicros() { return State.virtualClock ? State.virtualMicros : RealMicros(); }

void IdleOnClock(IdleReason reason, std::uint64_t untilMicros) {
  if (State.virtualClock) {
    IdleOnVirtualClock(reason, untilMicros);
  } else {
    IdleOnRealTime(reason, untilMicros);
  }
}

}  // namespace host::web
