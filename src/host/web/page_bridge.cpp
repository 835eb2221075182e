#include "host/web/page_bridge.h"

#include <emscripten.h>

// Each function hands its arguments to the worker's relay (web/pc_worker.js),
// which sends them to the page as messages: pixels and bytes go as copies out
// of the program's memory, so that their buffers can be handed over whole.

// The bodies are JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, quintaro_page_sleep, (double millis, int wakeForEvents), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(millis, wakeUp, wakeForEvents !== 0); });
});

EM_JS(int, quintaro_page_take_event, (int* out), {
  const event = Module.page.takeEvent();
  if (!event) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = event[i] | 0;
  return 1;
});

EM_JS(int, quintaro_page_take_start, (char* out, int size), {
  const folder = Module.page.takeStart();
  if (folder === null) return -1;
  stringToUTF8(folder, out, size);
  return lengthBytesUTF8(folder);
});

EM_JS(int, quintaro_page_restart_requested, (), {
  return Module.page.restartRequested() ? 1 : 0;
});

EM_JS(int, quintaro_page_record_wanted, (), {
  return Module.page.recordWanted() ? 1 : 0;
});

EM_JS(int, quintaro_page_replay_size, (), {
  const text = Module.page.replay();
  return text === null ? -1 : lengthBytesUTF8(text);
});

EM_JS(void, quintaro_page_take_replay, (char* out, int size), {
  stringToUTF8(Module.page.takeReplay(), out, size);
});

EM_JS(void, quintaro_page_draw,
      (const unsigned char* rgba, int size, int width, int height, int graphics, const char* hash), {
  Module.page.draw(HEAPU8.slice(rgba, rgba + size), width, height, graphics !== 0,
                   UTF8ToString(hash));
});

EM_JS(void, quintaro_page_lights, (int lights), {
  Module.page.showLights(lights);
});

EM_JS(void, quintaro_page_input, (int settled, double eventsTaken), {
  Module.page.reportInput(settled !== 0, eventsTaken);
});

EM_JS(void, quintaro_page_fade, (double first, double last, int retraces), {
  Module.page.reportFade(first, last, retraces);
});

EM_JS(void, quintaro_page_printout,
      (const unsigned char* bytes, int size, const char* text, int textSize), {
  Module.page.printout(HEAPU8.slice(bytes, bytes + size), UTF8ToString(text, textSize));
});

EM_JS(void, quintaro_page_screenshot,
      (const unsigned char* rgba, int size, int width, int height, const char* name,
       const char* hash), {
  Module.page.screenshot(HEAPU8.slice(rgba, rgba + size), width, height, UTF8ToString(name),
                         UTF8ToString(hash));
});

EM_JS(void, quintaro_page_record, (const char* text, int size), {
  Module.page.record(UTF8ToString(text, size));
});

EM_JS(void, quintaro_page_status, (const char* text, int size), {
  Module.page.status(UTF8ToString(text, size));
});

EM_JS(void, quintaro_page_screen_text,
      (const char* heading, int headingSize, const char* body, int bodySize), {
  Module.page.showScreenText(UTF8ToString(heading, headingSize), UTF8ToString(body, bodySize));
});

EM_JS(void, quintaro_page_ended,
      (int exitCode, int restarted, const char* text, int textSize, const char* stop,
       int stopSize), {
  Module.page.ended(exitCode, restarted !== 0, UTF8ToString(text, textSize),
                    UTF8ToString(stop, stopSize));
});
// clang-format on

namespace host::web::page {

double NowMillis() { return emscripten_get_now(); }

void Sleep(double millis, bool wakeForEvents) {
  quintaro_page_sleep(millis, wakeForEvents ? 1 : 0);
}

std::optional<PageEvent> TakeEvent() {
  std::int32_t values[4] = {};
  if (quintaro_page_take_event(values) == 0) return std::nullopt;
  return PageEvent{static_cast<EventKind>(values[0]), values[1], values[2], values[3]};
}

std::optional<std::string> TakeStart() {
  char folder[256];
  const int length = quintaro_page_take_start(folder, sizeof folder);
  if (length < 0 || length >= static_cast<int>(sizeof folder)) return std::nullopt;
  return std::string(folder, static_cast<std::size_t>(length));
}

bool RestartRequested() { return quintaro_page_restart_requested() != 0; }

bool RecordWanted() { return quintaro_page_record_wanted() != 0; }

std::optional<std::string> TakeReplay() {
  const int size = quintaro_page_replay_size();
  if (size < 0) return std::nullopt;
  // stringToUTF8 writes a terminating zero as well.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  quintaro_page_take_replay(text.data(), size + 1);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

void Draw(std::span<const std::uint8_t> rgba, int width, int height, bool graphics,
          std::string_view frameHash) {
  const std::string hash(frameHash);
  quintaro_page_draw(rgba.data(), static_cast<int>(rgba.size()), width, height, graphics ? 1 : 0,
                     hash.c_str());
}

void ShowLights(std::uint8_t lights) { quintaro_page_lights(lights); }

void ReportInput(bool settled, std::uint64_t eventsTaken) {
  quintaro_page_input(settled ? 1 : 0, static_cast<double>(eventsTaken));
}

void ReportFade(double firstMillis, double lastMillis, int retraces) {
  quintaro_page_fade(firstMillis, lastMillis, retraces);
}

void HandPrintout(std::span<const std::uint8_t> bytes, std::string_view text) {
  quintaro_page_printout(bytes.data(), static_cast<int>(bytes.size()), text.data(),
                         static_cast<int>(text.size()));
}

void HandScreenshot(std::span<const std::uint8_t> rgba, int width, int height,
                    std::string_view name, std::string_view frameHash) {
  const std::string nameText(name);
  const std::string hash(frameHash);
  quintaro_page_screenshot(rgba.data(), static_cast<int>(rgba.size()), width, height,
                           nameText.c_str(), hash.c_str());
}

void HandRecord(std::string_view text) {
  quintaro_page_record(text.data(), static_cast<int>(text.size()));
}

void ShowStatus(std::string_view text) {
  quintaro_page_status(text.data(), static_cast<int>(text.size()));
}

void ShowScreenText(std::string_view heading, std::string_view body) {
  quintaro_page_screen_text(heading.data(), static_cast<int>(heading.size()), body.data(),
                            static_cast<int>(body.size()));
}

void Ended(int exitCode, bool restarted, std::string_view screenText, std::string_view stopWords) {
  quintaro_page_ended(exitCode, restarted ? 1 : 0, screenText.data(),
                      static_cast<int>(screenText.size()), stopWords.data(),
                      static_cast<int>(stopWords.size()));
}

}  // namespace host::web::page
