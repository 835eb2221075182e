// The main thread while the program runs: it waits for the window's events and
// for what the PC's thread hands over, handles the events, draws and presents
// what changed, and returns when the program has ended. Presenting may wait for
// the monitor; only this thread waits then, never the emulated PC.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "host/sdl/endings.h"
#include "host/sdl/events.h"
#include "host/sdl/guarded_run.h"
#include "host/sdl/handover.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/window.h"
#include "platform/program.h"

namespace host::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The longest wait without looking whether a signal asked the program to end.
constexpr int kSignalLookMillis = 250;
// How long a program asked to end may take before the process ends without it.
constexpr auto kEndGrace = std::chrono::seconds(1);

void DoWindowWork(const WindowWork& work) {
  if (work.status) SetWindowStatus(*work.status);
  if (work.frame) ShowPicture(*work.frame);
  if (work.lights) ShowLights(*work.lights);
  UpdateSystemCursor(work.pointerDrawn);
  PresentChanges();
}

// Waits for an event, at most `millis`, then handles every one waiting.
void HandleEvents(int millis) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, millis) == 0) return;
  do {
    if (!IsWakeEvent(event.type)) HandleEvent(event);
  } while (SDL_PollEvent(&event) != 0);
}

}  // namespace

int RunInWindow(const std::function<int()>& program) {
  GuardedEnd end;  // written by the PC's thread, read after joining it
  std::thread pc([&] {
    end = RunGuarded(program);
    SendEnded();
  });
  std::optional<Clock::time_point> giveUpAt;
  for (;;) {
    const WindowWork work = TakeWindowWork();
    DoWindowWork(work);
    if (work.ended) break;
    if (EndSignalled()) RequestClose();
    if (CloseRequested() && !giveUpAt) giveUpAt = Clock::now() + kEndGrace;
    int waitMillis = kSignalLookMillis;
    if (giveUpAt) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*giveUpAt - Clock::now());
      // The PC's thread is stuck (waiting for another program, say): it cannot
      // be joined, so the process ends without it.
      if (left.count() <= 0)
        EndProcessNow("the program did not end; leaving it", platform::kCtrlBreakExitCode);
      waitMillis = std::min(waitMillis, static_cast<int>(left.count()));
    }
    HandleEvents(waitMillis);
  }
  pc.join();
  if (end.failure) ReportError("the reader failed: " + *end.failure);
  return end.exitCode;
}

}  // namespace host::sdl
