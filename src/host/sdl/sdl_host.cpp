// The host seam for the window, on the emulated PC's thread. Every busy loop of
// the program comes here when it finds nothing new: the input the main thread
// sent is given to the PC, a changed display handed over, and the host sleeps
// until the program's wait can next end or input arrives. Input that arrives
// during the sleep is given to the PC before the idle returns, and a poll for
// input does not sleep while the program may not have read what it was given,
// so it sees input at its next look at the device.
// Retrace waits wake a little before the edge and let the program poll across
// it, so fades keep the exact timing of the 70.086 Hz retrace; drawing and
// presenting happen on the main thread and never delay them.
#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/common/input_delivery.h"
#include "host/common/key_names.h"
#include "host/common/pc_idle.h"
#include "host/common/record_player.h"
#include "host/common/recorder.h"
#include "host/common/settle_watch.h"
#include "host/sdl/display_watch.h"
#include "host/sdl/endings.h"
#include "host/sdl/events.h"
#include "host/sdl/handover.h"
#include "host/sdl/host_locks.h"
#include "host/sdl/pc_clock.h"
#include "host/sdl/pc_input.h"
#include "host/sdl/printouts.h"
#include "host/sdl/title_status.h"
#include "host/sdl/user_dirs.h"
#include "host/sdl/window.h"
#include "platform/bios_keyboard.h"
#include "platform/host_seam.h"
#include "platform/program.h"

namespace host {
namespace sdl {
namespace {

// How long before the moment a retrace wait or a delay can end the host stops
// sleeping and lets the program poll: more than the usual wake-up lateness of
// a sleep. A wait for input wakes at its moment: what falls due then (a held
// button's repeat, the lights' step) is only looked for once it has come, and
// polling towards it would spin through every yield of a busy machine.
constexpr std::uint64_t kWakeMarginMicros = 200;
// On the virtual clock a sleep looks this often whether the window was closed.
constexpr std::uint64_t kCloseLookMicros = 50'000;
constexpr std::uint64_t kStatusMicros = 10'000'000;

struct HostState {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool breakSent = false;
  SettleWatch settling;
  // With the virtual clock: its moment, set only at an idle.
  std::atomic<std::uint64_t> virtualMicros{0};
  bool playbackShown = false;
};
HostState State;

std::uint64_t RealMicros() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - State.start)
                                        .count());
}

bool SleepOnRealClock(std::uint64_t micros) {
  return WaitForInput(State.start + std::chrono::microseconds(micros));
}

constexpr PcClock kRealClock{RealMicros, SleepOnRealClock};
PcClock Clock = kRealClock;

// Closing the window is Ctrl-Break: the program ends with exit code 255 at its
// next keyboard call. A program busy elsewhere (a fade, a delay) is ended here.
void EndIfClosed(IdleReason reason) {
  if (EndSignalled()) RequestClose();
  if (!CloseRequested()) return;
  if (reason != IdleReason::Input || State.breakSent) {
    if (Recording()) RecordClose();
    platform::EndProgram(platform::kCtrlBreakExitCode);
  }
  for (const KeyEvent& key : CtrlBreakStroke()) platform::NotifyKey(key.scanCode, key.pressed);
  State.breakSent = true;
}

// With --verbose, each time the program settles into waiting for input, so a
// script driving the window knows when a key will be taken and not thrown away.
// A fade has ended then, and is reported first.
void TrackSettling(IdleReason reason, bool fedKeysOrButtons, bool newPoll) {
  if (!newPoll) {
    if (fedKeysOrButtons) State.settling.Restart();
    return;
  }
  if (State.settling.Count(reason, fedKeysOrButtons) && Settings().verbose) {
    ReportPaletteMotion();
    std::fputs("quintaro: waiting for input\n", stderr);
  }
}

void ReportFinishedPrintout(std::uint64_t now) {
  if (const auto stem = EndQuietPrintout(now)) {
    ShowStatus("printout saved: " + stem->string() + ".txt", now, kStatusMicros);
  }
}

// SDL falls back to drivers that show nothing when there is no display; they
// count only when the person asks for them by name.
std::optional<std::string> MissingDisplay() {
  const bool driverChosen = !EnvironmentValue("SDL_VIDEODRIVER").empty();
  if (!driverChosen && EnvironmentValue("DISPLAY").empty() &&
      EnvironmentValue("WAYLAND_DISPLAY").empty()) {
    return "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return std::string("no display available (") + SDL_GetError() + ")";
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    return "no display available (only SDL's " + std::string(driver) + " driver started)";
  }
  return std::nullopt;
}

void ShowPlaybackStatus(bool wasPlaying, std::uint64_t now) {
  if (wasPlaying && !State.playbackShown) {
    ShowStatus("replaying a record: a key or a click takes over", now, 0);
    State.playbackShown = true;
  }
  if (wasPlaying && !PlayingBack())
    ShowStatus("the replay is over: the reader is yours", now, kStatusMicros);
}

}  // namespace

std::optional<std::string> OpenWindow(const WindowSettings& settings) {
  State.start = std::chrono::steady_clock::now();
  State.breakSent = false;
  State.settling = SettleWatch{};
  State.virtualMicros = 0;
  State.playbackShown = false;
  Clock = kRealClock;
  CatchEndSignals();
  WatchForLostDisplay();
  if (auto missing = MissingDisplay()) return missing;
  if (auto error = CreateMainWindow(settings)) {
    SDL_Quit();
    return error;
  }
  ResetHandover();
  RegisterWakeEvent();
  ResetInput();
  ResetInputDelivery(settings.pointerSpanX, settings.pointerSpanY);
  ResetStatus();
  ResetDisplayWatch(settings);
  ResetPrintouts(DataDirectory(EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME")) /
                 "printouts");
  // The window's first events tell SDL the keyboard's state, where it has no
  // other way to learn the lock keys.
  SDL_PumpEvents();
  return std::nullopt;
}

void ReportError(const std::string& text) {
  std::fprintf(stderr, "quintaro: %s\n", text.c_str());
  if (isatty(STDERR_FILENO) != 0) return;
  // Without a display this fails at once, and stderr has said it all.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quintaro", text.c_str(), MainWindow());
}

std::uint8_t HostLockStates() { return ReadHostLockStates(MainWindow()); }

void ShowMessage(const std::string& text) { ShowStatus(text, Microseconds(), kStatusMicros); }

void CloseWindow() {
  if (const auto stem = EndQuietPrintout(Microseconds(), true)) {
    std::fprintf(stderr, "quintaro: printout saved: %s.txt\n", stem->string().c_str());
  }
  DestroyMainWindow();
  SDL_Quit();
}

void UsePcClock(const PcClock& clock) { Clock = clock; }

}  // namespace sdl

std::uint64_t Microseconds() {
  return sdl::Settings().virtualClock ? sdl::State.virtualMicros.load() : sdl::Clock.now();
}

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  if (auto issue = sdl::TakeDroppedIssue()) throw sdl::IssueDropped{std::move(*issue)};
  if (sdl::Settings().virtualClock) {
    IdleOnVirtualClock(reason, untilMicros, sdl::State.virtualMicros);
  } else {
    IdleOnRealClock(reason, untilMicros);
  }
}

// The window's part of the idle (host/common/pc_idle.h).

std::uint64_t RealIdleMicros() { return sdl::Clock.now(); }

void ServeIdle(IdleReason reason, std::uint64_t now, bool newPoll) {
  const bool playing = PlayingBack();
  sdl::TrackSettling(reason, sdl::FeedInput(newPoll && reason == IdleReason::Input), newPoll);
  if (PlayingBack()) PlayDueInput(now);
  sdl::ShowPlaybackStatus(playing, now);
  sdl::EndIfClosed(reason);
  // The lights are shown from their state; their history is not kept.
  platform::TakeLightChanges();
  sdl::ReportFinishedPrintout(now);
  sdl::ExpireStatus(now);
}

std::optional<std::uint64_t> ShowIdleDisplay(std::uint64_t now) { return sdl::PublishDisplay(now); }

std::optional<std::uint64_t> HostIdleMoment(std::uint64_t) {
  const auto printout = sdl::PrintoutDeadline();
  const auto status = sdl::StatusDeadline();
  if (printout && status) return std::min(*printout, *status);
  return printout ? printout : status;
}

bool SleepIdle(IdleReason reason, std::uint64_t now, std::uint64_t until) {
  const std::uint64_t margin = reason == IdleReason::Input ? 0 : sdl::kWakeMarginMicros;
  if (until <= now + margin) {
    std::this_thread::yield();
    return false;
  }
  return sdl::Clock.sleepUntil(until - margin);
}

// The virtual clock never runs ahead of real time: the display is shown as
// the program left it, and the idle sleeps until real time reaches the clock's
// next moment (a close cuts the sleep short). The moment, not the real time,
// is what the program and a record see.
void PaceVirtualClock(std::uint64_t now, std::uint64_t next) {
  sdl::PublishDisplay(now);
  for (std::uint64_t real = sdl::RealMicros();
       real < next && !sdl::CloseRequested() && !sdl::EndSignalled(); real = sdl::RealMicros()) {
    const std::uint64_t wake = std::min(next, real + sdl::kCloseLookMicros);
    std::this_thread::sleep_until(sdl::State.start + std::chrono::microseconds(wake));
  }
  sdl::State.virtualMicros = next;
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  const std::uint64_t now = Microseconds();
  sdl::ReportFinishedPrintout(now);
  const bool starting = !sdl::PrintoutInProgress();
  const bool written = sdl::WritePrintout(bytes, now);
  if (!written) {
    sdl::ShowStatus("printer off line: the printout cannot be written", now, sdl::kStatusMicros);
  } else if (starting) {
    sdl::ShowStatus("printing to " + sdl::PrintoutInProgress()->string() + ".txt", now, 0);
  }
  return written;
}

}  // namespace host
