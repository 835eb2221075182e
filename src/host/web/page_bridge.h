// The host's calls out to the page, and the page's events and requests taken
// from it. The program runs in a worker of the page (web/pc_worker.js, reached
// as Module.page), which sends the calls on as messages and keeps what the
// page sends until the host takes it at its idles.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/web/input_queue.h"

namespace host::web::page {

// The page's monotonic clock, in milliseconds.
double NowMillis();

// Gives the browser its thread for `millis` at most; a request ends the sleep
// early, and so does an event queued by the page when `wakeForEvents`.
void Sleep(double millis, bool wakeForEvents);

std::optional<PageEvent> TakeEvent();
// The folder of the issue the page wants read next, once it has it ready.
std::optional<std::string> TakeStart();
// The page wants another issue (or the same one from the start) read now.
bool RestartRequested();
// The page records each run (its address asks for it).
bool RecordWanted();
// The record the person gave the page to replay in the run that starts, once.
std::optional<std::string> TakeReplay();

// The display as RGBA, with its frame hash; `graphics` in 320x200 mode.
void Draw(std::span<const std::uint8_t> rgba, int width, int height, bool graphics,
          std::string_view frameHash);
void ShowLights(std::uint8_t lights);  // the BIOS lock bits
// The program polls for input: whether it has settled into waiting for it
// (host/common/settle_watch.h), and the events taken since the run started.
void ReportInput(bool settled, std::uint64_t eventsTaken);
// A run of palette changes (a fade) from `firstMillis` to `lastMillis`, which
// lie `retraces` retrace starts apart.
void ReportFade(double firstMillis, double lastMillis, int retraces);
void HandPrintout(std::span<const std::uint8_t> bytes, std::string_view text);
// A screenshot as RGBA, named as its record line names it, with its frame hash.
void HandScreenshot(std::span<const std::uint8_t> rgba, int width, int height,
                    std::string_view name, std::string_view frameHash);
// The record of the run that ended.
void HandRecord(std::string_view text);
void ShowStatus(std::string_view text);
// What the screen shows as words (host/common/screen_words.h).
void ShowScreenText(std::string_view heading, std::string_view body);
// The program ended; `screenText` is what its text screen shows, `stopWords`
// the file it stopped on in plain words (stop_words.h), or empty.
void Ended(int exitCode, bool restarted, std::string_view screenText, std::string_view stopWords);

}  // namespace host::web::page
