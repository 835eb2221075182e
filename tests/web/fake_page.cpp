#include "tests/web/fake_page.h"

#include <optional>
#include <string>

#include "host/web/page_bridge.h"

namespace fake_page {

State& Page() {
  static State state;
  return state;
}

void Reset() { Page() = State{}; }

}  // namespace fake_page

namespace host::web::page {

using fake_page::Page;

double NowMillis() { return Page().millis; }

void Sleep(double millis, bool wakeForEvents) {
  auto& page = Page();
  const double until = page.millis + millis;
  page.sleeps.push_back(until);
  if (wakeForEvents && !page.queue.empty()) return;
  if (wakeForEvents && !page.scheduled.empty() && page.scheduled.front().atMillis < until) {
    page.millis = std::max(page.millis, page.scheduled.front().atMillis);
    page.queue.push_back(page.scheduled.front().event);
    page.scheduled.pop_front();
    return;
  }
  page.millis = until;
}

std::optional<PageEvent> TakeEvent() {
  auto& queue = Page().queue;
  if (queue.empty()) return std::nullopt;
  const PageEvent event = queue.front();
  queue.pop_front();
  return event;
}

std::optional<std::string> TakeStart() { return std::nullopt; }
bool RestartRequested() { return false; }
bool RecordWanted() { return false; }
std::optional<std::string> TakeReplay() { return std::nullopt; }
void Draw(std::span<const std::uint8_t>, int, int, bool, std::string_view) { ++Page().draws; }
void ShowLights(std::uint8_t) {}
void ReportInput(bool, std::uint64_t) {}
void ReportFade(double, double, int) {}
void HandPrintout(std::span<const std::uint8_t>, std::string_view) {}
void HandScreenshot(std::span<const std::uint8_t>, int, int, std::string_view, std::string_view) {}
void HandRecord(std::string_view) {}
void ShowStatus(std::string_view) {}
void ShowScreenText(std::string_view, std::string_view) {}
void Ended(int, bool, std::string_view, std::string_view) {}

}  // namespace host::web::page
