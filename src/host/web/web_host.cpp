// The page's host around each run, and the host seam for the page. Every busy
// loop of the program comes to Idle when it finds nothing new: the page's
// events are taken, the display drawn if it changed, and the browser gets its
// thread back until the program's wait can next end (page_clocks).
#include "host/web/web_host.h"

#include <dirent.h>

#include <string>
#include <string_view>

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
#include "platform/ascii_case.h"
#include "platform/host_seam.h"
#include "platform/program.h"

namespace host {
namespace web {
namespace {

PageSettings Settings;

// A run that ends before it starts, as the native programs' usage errors end.
constexpr int kIssueRefused = 2;

// The page's issue in `folder`: the folder, or the issue's archive when the
// page put one there alone (a ZIP other than the magazine's own ART.ZIP; the
// page takes such a file, given alone, for an archive by the same rule).
std::string IssueIn(const std::string& folder) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return folder;
  int count = 0;
  std::string name;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view found = entry->d_name;
    if (found == "." || found == "..") continue;
    ++count;
    name = found;
  }
  closedir(entries);
  const std::string upper = platform::UpperAscii(name);
  const bool archive = count == 1 && upper.ends_with(".ZIP") && upper != "ART.ZIP";
  return archive ? folder + "/" + name : folder;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

}  // namespace

void StartPage(const PageSettings& settings) { Settings = settings; }

std::string WaitForIssue() {
  for (;;) {
    if (auto folder = page::TakeStart()) return IssueIn(*folder);
    page::Sleep(1e9, true);
  }
}

void ReportOpening(bool opened, const std::vector<std::string>& messages) {
  if (!opened) {
    page::Ended(kIssueRefused, false, "", Joined(messages));
  } else if (!messages.empty()) {
    page::ShowStatus(Joined(messages));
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
