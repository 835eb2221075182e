// The host seam for the page. Every busy loop of the program comes here when
// it finds nothing new: the page's events are taken, the display drawn if it
// changed, and the browser gets its thread back until the program's wait can
// next end: a retrace wait or a delay sleeps to its moment (a late wake-up is
// harmless, the retrace bit is read as set by the first poll of a frame), a
// wait for input until an event or the light chaser's next tick.
//
// While the page records a reading or plays one back, the PC runs on the
// virtual clock instead (host/common/virtual_clock.h), paced to real time, so
// that a record replays exactly in any host.
#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "host/common/cp437_text.h"
#include "host/common/frame_hash.h"
#include "host/common/pointer_units.h"
#include "host/common/record_player.h"
#include "host/common/recorder.h"
#include "host/common/screen_image.h"
#include "host/common/shown_display.h"
#include "host/common/virtual_clock.h"
#include "host/web/input_queue.h"
#include "host/web/page_bridge.h"
#include "host/web/printout.h"
#include "platform/bios_keyboard.h"
#include "platform/console.h"
#include "platform/host_seam.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {
namespace web {
namespace {

// A wait for input sleeps until an event comes or the light chaser's next
// step: it steps when the time of day crosses a half second, and the emulated
// day starts on a whole second.
constexpr std::uint64_t kLightTickMicros = 500'000;
// Shorter waits are not worth a trip through the browser's timers.
constexpr std::uint64_t kShortestSleepMicros = 1'000;
// A fade is a run of palette changes with no pause this long in it.
constexpr std::uint64_t kPaletteRestMicros = 100'000;
// On the virtual clock the program may run behind real time (its work takes no
// virtual time); it catches up without sleeping, but gives the browser its
// thread at least this often, for the person's input and the picture.
constexpr double kLongestRunMillis = 10;
// It may also run this far ahead of real time: a wait for input, which polls
// every virtual millisecond, then gives the browser its thread once in eight
// polls instead of at each, and still nothing shows a moment before its time by
// more than half a frame.
constexpr double kLeadMillis = 8;
// The record of a run, in the page's in-memory file system until it is handed
// to the page.
constexpr const char* kRecordFile = "/quintaro.record";

// A fade changes the colours only: a change of colours that comes with a new
// picture (a picture loaded on blackened colours) is a cut, not a fade step.
struct PaletteMotion {
  std::array<std::uint8_t, 768> last{};
  std::vector<std::uint8_t> picture;  // the graphics memory at the last idle
  bool moving = false;
  std::uint64_t first = 0;
  std::uint64_t latest = 0;
};

struct PageState {
  PageSettings settings;
  double runStartMillis = 0;  // the page's clock when the PC powered on
  bool virtualClock = false;  // while the run is recorded or plays a record back
  std::uint64_t virtualMicros = 0;
  double lastYieldMillis = 0;
  int shots = 0;
  InputQueue input;
  std::uint64_t eventsTaken = 0;
  int quietPolls = 0;
  ShownDisplay shown;
  bool lightsShown = false;
  std::uint8_t lights = 0;
  PaletteMotion palette;
  Printout printout;
  std::vector<std::uint8_t> rgba;
};
PageState State;

// The program draws its own pointer at the pixel the driver's position gives;
// the person's pointer is put there in the driver's units, at every idle, as
// the program may change the ranges.
void SyncPointer() {
  // A record played back moves the pointer until the person takes over.
  if (PlayingBack()) return;
  const PointerState& pointer = State.input.Pointer();
  if (!platform::MouseDriverInstalled() || !pointer.known) return;
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.x), State.settings.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.y), State.settings.pointerSpanY,
                         platform::MouseVerticalRange()));
}

// The canvas takes RGBA.
void ToRgba(const RgbImage& image, std::vector<std::uint8_t>& rgba) {
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = image.pixels[i * 3];
    rgba[i * 4 + 1] = image.pixels[i * 3 + 1];
    rgba[i * 4 + 2] = image.pixels[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
}

void DrawDisplay(std::uint64_t now) {
  if (!State.shown.Changed(now)) return;
  RgbImage image = RenderScreen();
  State.shown.Remember(now);
  State.shown.DrawCursor(image);
  ToRgba(image, State.rgba);
  const bool graphics = platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
  page::Draw(State.rgba, image.width, image.height, graphics, HashText(CurrentFrameHash()));
}

// A screenshot is the display as the program left it at this idle, without the
// text cursor, as the window's; a record names it, so that its replay writes
// the same frame under the same name.
void TakeScreenshot() {
  const std::string name = "screenshot-" + std::to_string(++State.shots);
  if (Recording()) RecordShotTaken(name);
  std::vector<std::uint8_t> rgba;
  const RgbImage image = RenderScreen();
  ToRgba(image, rgba);
  page::HandScreenshot(rgba, image.width, image.height, name, HashText(CurrentFrameHash()));
}

void ShowLights() {
  const std::uint8_t lights = platform::KeyboardLights();
  if (State.lightsShown && lights == State.lights) return;
  State.lightsShown = true;
  State.lights = lights;
  page::ShowLights(lights);
}

void TakeEvents(IdleReason reason) {
  int dropped = 0;
  while (const auto event = page::TakeEvent()) {
    // While a record plays back, the person's keys and buttons only take the
    // reader over; the one that does ends the playback and nothing else.
    if (PlayingBack() && (event->kind == EventKind::Key || event->kind == EventKind::Buttons)) {
      if (TakesOver(*event)) StopPlayback();
      ++dropped;
      continue;
    }
    State.input.Push(*event);
  }
  const int taken = dropped + State.input.Deliver(reason == IdleReason::Input);
  for (int shot = State.input.TakeScreenshotRequests(); shot > 0; --shot) TakeScreenshot();
  State.eventsTaken += static_cast<std::uint64_t>(taken);
  if (taken > 0 || reason != IdleReason::Input) {
    State.quietPolls = 0;
  } else {
    ++State.quietPolls;
  }
}

void ReportFade(const PaletteMotion& motion) {
  page::ReportFade(
      static_cast<double>(motion.first) / 1000, static_cast<double>(motion.latest) / 1000,
      static_cast<int>(platform::FrameAt(motion.latest) - platform::FrameAt(motion.first)));
}

void TrackPaletteMotion(std::uint64_t now) {
  PaletteMotion& motion = State.palette;
  const auto picture =
      platform::SegmentBytes(platform::kVideoSegment, 0, kGraphicsWidth * kGraphicsHeight);
  const bool newPicture =
      !std::equal(picture.begin(), picture.end(), motion.picture.begin(), motion.picture.end());
  if (newPicture) motion.picture.assign(picture.begin(), picture.end());
  if (motion.last != platform::ColourRegisters) {
    motion.last = platform::ColourRegisters;
    if (newPicture) {
      if (motion.moving) ReportFade(motion);
      motion.moving = false;
      return;
    }
    if (!motion.moving) motion.first = now;
    motion.moving = true;
    motion.latest = now;
  } else if (motion.moving && now - motion.latest >= kPaletteRestMicros) {
    motion.moving = false;
    ReportFade(motion);
  }
}

void HandFinishedPrintout(std::uint64_t now, bool force = false) {
  if (auto done = State.printout.TakeIfQuiet(now, force)) {
    page::HandPrintout(done->bytes, done->text);
  }
}

// The moment of the page's clock `micros` after the run started.
double RunMillis(std::uint64_t micros) {
  return State.runStartMillis + static_cast<double>(micros) / 1000;
}

std::uint64_t RealMicros() {
  return static_cast<std::uint64_t>((page::NowMillis() - State.runStartMillis) * 1000);
}

// What an idle gives the PC at the moment `now` of whichever clock runs it:
// the page's events, the pointer; and the finished printout to the page, with
// what the page's tests read.
void TakeInput(IdleReason reason, std::uint64_t now) {
  const bool playing = PlayingBack();
  TakeEvents(reason);
  if (PlayingBack()) PlayDueInput(now);
  if (playing && !PlayingBack()) page::ShowStatus("The replay is over: the reader is yours.");
  SyncPointer();
  // The lights are shown from their state; their history is not kept.
  platform::TakeLightChanges();
  HandFinishedPrintout(now);
  if (reason == IdleReason::Input) page::ReportInput(State.quietPolls, State.eventsTaken);
}

// The display and the lights as the program left them at `now`.
void ShowDisplay(std::uint64_t now) {
  TrackPaletteMotion(now);
  DrawDisplay(now);
  ShowLights();
}

// On real time the idle sleeps until the program's wait can end, or something
// the page shows is due.
void IdleOnRealTime(IdleReason reason, std::uint64_t untilMicros) {
  std::uint64_t now = RealMicros();
  TakeInput(reason, now);
  ShowDisplay(now);

  std::uint64_t deadline = untilMicros;
  if (reason == IdleReason::Input) {
    deadline = std::min(deadline, (now / kLightTickMicros + 1) * kLightTickMicros);
  }
  if (const auto printed = State.printout.Deadline())
    deadline = std::min(deadline, std::max(*printed, now));
  if (std::uint64_t blink = 0; State.shown.NextBlink(now, blink))
    deadline = std::min(deadline, blink);
  if (State.palette.moving)
    deadline = std::min(deadline, State.palette.latest + kPaletteRestMicros);

  now = RealMicros();
  if (deadline < now + kShortestSleepMicros) return;
  page::Sleep(static_cast<double>(deadline - now) / 1000, true);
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
  TakeInput(reason, next);
}

// Hands the run's record to the page, which offers it as a download.
void HandRecord() {
  if (!Recording()) return;
  if (const auto problem = StopRecording()) {
    page::ShowStatus("The record could not be kept: " + *problem);
    return;
  }
  // Read with stdio: iostreams would double the page's WebAssembly.
  std::string text;
  if (std::FILE* file = std::fopen(kRecordFile, "rb")) {
    std::array<char, 4096> block{};
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;)
      text.append(block.data(), got);
    std::fclose(file);
  }
  std::remove(kRecordFile);
  page::HandRecord(text);
}

// The record the person gave, started: the settings the PC powers on with.
platform::PcSettings StartReplay(const platform::PcSettings& usual, const Script& record) {
  StartPlayback(record);
  return {.mousePresent = usual.mousePresent && !record.noMouse,
          .lockStates = record.lockStates.value_or(usual.lockStates)};
}

// What the status line says of the run that starts: why a record it was given
// does not play, or what it plays and records.
void ShowHowTheRunGoes(const std::string& notReplayed,
                       const std::optional<std::string>& notRecorded) {
  std::string status;
  if (!notReplayed.empty()) status = "The record cannot be replayed: " + notReplayed + ". ";
  if (PlayingBack()) status += "Replaying a record: a key or a click takes over. ";
  if (Recording()) status += "Recording this reading: the record is offered when the reader ends.";
  if (notRecorded) status += "This reading is not recorded: " + *notRecorded;
  if (!status.empty()) page::ShowStatus(status);
}

}  // namespace

void StartPage(const PageSettings& settings) { State.settings = settings; }

std::string WaitForIssue() {
  for (;;) {
    if (auto folder = page::TakeStart()) return *folder;
    page::Sleep(1e9, true);
  }
}

platform::PcSettings BeginRun(const platform::PcSettings& usual) {
  State.input.Clear();
  State.eventsTaken = 0;
  State.quietPolls = 0;
  State.shown = ShownDisplay{};
  State.lightsShown = false;
  State.palette = PaletteMotion{};
  State.shots = 0;
  State.runStartMillis = page::NowMillis();
  State.lastYieldMillis = State.runStartMillis;
  State.virtualMicros = 0;
  platform::PcSettings pc = usual;
  std::string notReplayed;
  if (const auto replay = page::TakeReplay()) {
    const Script record = ParsePlayback(*replay);
    notReplayed = record.error;
    if (notReplayed.empty()) pc = StartReplay(usual, record);
  }
  std::optional<std::string> notRecorded;
  if (page::RecordWanted()) notRecorded = StartRecording(kRecordFile, pc);
  State.virtualClock = Recording() || PlayingBack();
  ShowHowTheRunGoes(notReplayed, notRecorded);
  return pc;
}

void EndRun(int exitCode, bool restarted) {
  StopPlayback();
  const std::uint64_t now = Microseconds();
  HandFinishedPrintout(now, true);
  if (!restarted) {
    DrawDisplay(now);
    ShowLights();
  }
  HandRecord();
  page::Ended(exitCode, restarted, restarted ? std::string() : TextScreenText());
}

}  // namespace web

std::uint64_t Microseconds() {
  return web::State.virtualClock ? web::State.virtualMicros : web::RealMicros();
}

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  if (web::page::RestartRequested()) throw web::RunRestart{};
  if (web::State.virtualClock) {
    web::IdleOnVirtualClock(reason, untilMicros);
  } else {
    web::IdleOnRealTime(reason, untilMicros);
  }
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  const std::uint64_t now = Microseconds();
  web::HandFinishedPrintout(now);
  if (!web::State.printout.InProgress()) web::page::ShowStatus("printing…");
  web::State.printout.Write(bytes, now);
  return true;
}

}  // namespace host
