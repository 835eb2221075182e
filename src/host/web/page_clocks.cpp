#include "host/web/page_clocks.h"

#include <algorithm>

#include "host/common/pc_idle.h"
#include "host/web/page_bridge.h"
#include "host/web/page_display.h"
#include "host/web/page_input.h"
#include "host/web/page_printer.h"
#include "host/web/web_host.h"
#include "platform/bios_keyboard.h"
#include "platform/retrace.h"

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
  std::uint64_t shownMicros = 0;  // the virtual moment the display was last shown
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

}  // namespace

void StartClocks(bool virtualClock) {
  State = ClockState{.runStartMillis = page::NowMillis(), .virtualClock = virtualClock};
  State.lastYieldMillis = State.runStartMillis;
}

std::uint64_t RunMicros() { return State.virtualClock ? State.virtualMicros : RealMicros(); }

void IdleOnClock(IdleReason reason, std::uint64_t untilMicros) {
  if (State.virtualClock) {
    IdleOnVirtualClock(reason, untilMicros, State.virtualMicros);
  } else {
    IdleOnRealClock(reason, untilMicros);
  }
}

}  // namespace host::web

// The page's part of the idle (host/common/pc_idle.h).
namespace host {

std::uint64_t RealIdleMicros() { return web::RealMicros(); }

void ServeIdle(IdleReason reason, std::uint64_t now, bool newPoll) {
  web::TakeInput(reason, now, newPoll);
  if (!newPoll) return;
  // The lights are shown from their state; their history is not kept.
  platform::TakeLightChanges();
  web::HandFinishedPrintout(now);
}

std::optional<std::uint64_t> ShowIdleDisplay(std::uint64_t now) {
  web::ShowDisplay(now);
  return web::NextDisplayMoment(now);
}

std::optional<std::uint64_t> HostIdleMoment(std::uint64_t) { return web::PrintoutDeadline(); }

// A wait too short for a trip through the browser's timers polls on, but the
// browser gets its thread at least every kLongestRealRunMillis.
bool SleepIdle(IdleReason, std::uint64_t now, std::uint64_t until) {
  if (until >= now + web::kShortestSleepMicros) {
    web::page::Sleep(static_cast<double>(until - now) / 1000, true);
  } else if (web::page::NowMillis() - web::State.lastYieldMillis >= web::kLongestRealRunMillis) {
    web::page::Sleep(0, false);
  } else {
    return false;
  }
  web::State.lastYieldMillis = web::page::NowMillis();
  return true;
}

// The virtual clock keeps to real time: the idle sleeps until the clock's next
// moment is near enough, then moves the clock there. Events that come during
// the sleep wait for that moment, which is the one the record gives them. Only
// what the browser can show is drawn: the display as the program left it,
// before the browser gets its thread.
void PaceVirtualClock(std::uint64_t now, std::uint64_t next) {
  // Behind real time the clock catches up without sleeping, through seconds
  // of a wait for input in a moment; a screen that stays for a frame of the
  // PC's time is shown all the same, so that none the run shows is skipped.
  auto show = [now] {
    web::ShowDisplay(now);
    web::State.shownMicros = now;
  };
  if (now >= web::State.shownMicros + static_cast<std::uint64_t>(platform::kFrameMicros)) show();
  for (bool shown = false;; shown = true) {
    const double real = web::page::NowMillis();
    const double ahead = web::RunMillis(next) - real;
    if (ahead <= web::kLeadMillis && real - web::State.lastYieldMillis < web::kLongestRunMillis)
      break;
    if (!shown) show();
    web::page::Sleep(std::max(ahead, 0.0), false);
    web::State.lastYieldMillis = web::page::NowMillis();
    if (web::page::RestartRequested()) throw web::RunRestart{};
  }
  web::State.virtualMicros = next;
}

}  // namespace host
