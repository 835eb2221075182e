// The host seam for the page. Every busy loop of the program comes here when
// it finds nothing new: the page's events are taken, the display drawn if it
// changed, and the browser gets its thread back until the program's wait can
// next end: a retrace wait or a delay sleeps to its moment (a late wake-up is
// harmless, the retrace bit is read as set by the first poll of a frame), a
// wait for input until an event or the light chaser's next tick.
#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <vector>

#include "host/common/cp437_text.h"
#include "host/common/frame_hash.h"
#include "host/common/pointer_units.h"
#include "host/common/screen_image.h"
#include "host/common/shown_display.h"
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
  double startMillis = 0;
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

void TakeEvents(IdleReason reason) {
  while (const auto event = page::TakeEvent()) State.input.Push(*event);
  const int delivered = State.input.Deliver(reason == IdleReason::Input);
  State.eventsTaken += static_cast<std::uint64_t>(delivered);
  if (delivered > 0 || reason != IdleReason::Input) {
    State.quietPolls = 0;
  } else {
    ++State.quietPolls;
  }
}

// The program draws its own pointer at the pixel the driver's position gives;
// the person's pointer is put there in the driver's units, at every idle, as
// the program may change the ranges.
void SyncPointer() {
  const PointerState& pointer = State.input.Pointer();
  if (!platform::MouseDriverInstalled() || !pointer.known) return;
  platform::NotifyMousePosition(
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.x), State.settings.pointerSpanX,
                         platform::MouseHorizontalRange()),
      DriverUnitForPixel(static_cast<std::uint32_t>(pointer.y), State.settings.pointerSpanY,
                         platform::MouseVerticalRange()));
}

void DrawDisplay(std::uint64_t now) {
  if (!State.shown.Changed(now)) return;
  RgbImage image = RenderScreen();
  State.shown.Remember(now);
  State.shown.DrawCursor(image);
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  State.rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    State.rgba[i * 4] = image.pixels[i * 3];
    State.rgba[i * 4 + 1] = image.pixels[i * 3 + 1];
    State.rgba[i * 4 + 2] = image.pixels[i * 3 + 2];
    State.rgba[i * 4 + 3] = 255;
  }
  const bool graphics = platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
  page::Draw(State.rgba, image.width, image.height, graphics, HashText(CurrentFrameHash()));
}

void ShowLights() {
  const std::uint8_t lights = platform::KeyboardLights();
  if (State.lightsShown && lights == State.lights) return;
  State.lightsShown = true;
  State.lights = lights;
  page::ShowLights(lights);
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

}  // namespace

void StartPage(const PageSettings& settings) {
  State.settings = settings;
  State.startMillis = page::NowMillis();
}

std::string WaitForIssue() {
  for (;;) {
    if (auto folder = page::TakeStart()) return *folder;
    page::Sleep(1e9);
  }
}

void BeginRun() {
  State.input.Clear();
  State.eventsTaken = 0;
  State.quietPolls = 0;
  State.shown = ShownDisplay{};
  State.lightsShown = false;
  State.palette = PaletteMotion{};
}

void EndRun(int exitCode, bool restarted) {
  const std::uint64_t now = Microseconds();
  HandFinishedPrintout(now, true);
  if (!restarted) {
    DrawDisplay(now);
    ShowLights();
  }
  page::Ended(exitCode, restarted, restarted ? std::string() : TextScreenText());
}

}  // namespace web

std::uint64_t Microseconds() {
  return static_cast<std::uint64_t>((web::page::NowMillis() - web::State.startMillis) * 1000);
}

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  if (web::page::RestartRequested()) throw web::RunRestart{};
  web::TakeEvents(reason);
  web::SyncPointer();
  // The lights are shown from their state; their history is not kept.
  platform::TakeLightChanges();
  std::uint64_t now = Microseconds();
  web::TrackPaletteMotion(now);
  web::HandFinishedPrintout(now);
  web::DrawDisplay(now);
  web::ShowLights();
  if (reason == IdleReason::Input) {
    web::page::ReportInput(web::State.quietPolls, web::State.eventsTaken);
  }

  std::uint64_t deadline = untilMicros;
  if (reason == IdleReason::Input) {
    deadline = std::min(deadline, (now / web::kLightTickMicros + 1) * web::kLightTickMicros);
  }
  if (const auto printed = web::State.printout.Deadline())
    deadline = std::min(deadline, std::max(*printed, now));
  if (std::uint64_t blink = 0; web::State.shown.NextBlink(now, blink))
    deadline = std::min(deadline, blink);
  if (web::State.palette.moving)
    deadline = std::min(deadline, web::State.palette.latest + web::kPaletteRestMicros);

  now = Microseconds();
  if (deadline < now + web::kShortestSleepMicros) return;
  web::page::Sleep(static_cast<double>(deadline - now) / 1000);
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  const std::uint64_t now = Microseconds();
  web::HandFinishedPrintout(now);
  if (!web::State.printout.InProgress()) web::page::ShowStatus("printing…");
  web::State.printout.Write(bytes, now);
  return true;
}

// NFO.COM and any other program cannot run in a page: it is skipped, as when
// the file is missing.
void RunProgram(std::string_view, std::string_view, std::string_view) {}

}  // namespace host
