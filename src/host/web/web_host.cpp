// The page's host around each run, and the host seam for the page. Every busy
// loop of the program comes to Idle when it finds nothing new: the page's
// events are taken, the display drawn if it changed, and the browser gets its
// thread back until the program's wait can next end (page_clocks).
#include "host/web/web_host.h"

#include "host/common/cp437_text.h"
#include "host/web/page_bridge.h"
#include "host/web/page_clocks.h"
#include "host/web/page_display.h"
#include "host/web/page_input.h"
#include "host/web/page_printer.h"
#include "host/web/page_records.h"
#include "host/web/page_screenshots.h"
#include "host/web/page_words.h"
#include "host/web/stop_words.h"
#include "platform/host_seam.h"
#include "platform/program.h"

namespace host {
namespace web {
namespace {

PageSettings Settings;

}  // namespace

void StartPage(const PageSettings& settings) { Settings = settings; }

std::string WaitForIssue() {
  for (;;) {
    if (auto folder = page::TakeStart()) return *folder;
    page::Sleep(1e9, true);
  }
}

platform::PcSettings BeginRun(const platform::PcSettings& usual) {
  ResetPageInput(Settings.pointerSpanX, Settings.pointerSpanY);
  ResetPageDisplay();
  ResetScreenshots();
  ResetPageWords(Settings.describeScreen);
  const platform::PcSettings pc = StartRecordsOfRun(usual);
  StartClocks(RunOnVirtualClock());
  return pc;
}

void EndRun(int exitCode, bool restarted) {
  StopReplay();
  const std::uint64_t now = RunMicros();
  HandFinishedPrintout(now, true);
  if (!restarted) {
    ShowLastScreen(now);
    OfferScreenWords();
  }
  HandRecord();
  const auto& stop = platform::LastStop();
  page::Ended(exitCode, restarted, restarted ? std::string() : TextScreenText(),
              stop && !restarted ? StopWords(*stop) : std::string());
}

}  // namespace web

std::uint64_t Microseconds() { return web::RunMicros(); }

void Idle(IdleReason reason, std::uint64_t untilMicros) {
  if (web::page::RestartRequested()) throw web::RunRestart{};
  web::IdleOnClock(reason, untilMicros);
}

bool PrinterOutput(std::span<const std::uint8_t> bytes) {
  web::Print(bytes, Microseconds());
  return true;
}

}  // namespace host
