#include "host/common/screen_words.h"

#include <span>
#include <string_view>

#include "host/common/cp437_text.h"
#include "platform/program.h"
#include "platform/video_bios.h"
#include "printable/printable_text.h"

namespace host {
namespace {

std::string Utf8Of(std::string_view cp437) {
  std::string text;
  AppendCp437AsUtf8(std::span(reinterpret_cast<const std::uint8_t*>(cp437.data()), cp437.size()),
                    text);
  return text;
}

}  // namespace

ScreenWords CurrentScreenWords(DescribeGraphics describe) {
  if (platform::CurrentVideoMode() != platform::VideoMode::Graphics320x200) {
    return {.heading = {}, .body = TextScreenText()};
  }
  if (describe == nullptr) return {};
  const std::string text = Utf8Of(describe());
  const auto end = text.find('\n');
  ScreenWords screen = end == std::string::npos ? ScreenWords{.heading = text, .body = {}}
                                                : ScreenWords{.heading = text.substr(0, end),
                                                              .body = text.substr(end + 1)};
  // The program goes on past a picture its pack lacks or a member it cannot
  // unpack, on a screen left blank where the words would describe it: they
  // say so.
  if (const auto& damage = platform::FirstDamage()) {
    screen.heading += " (the issue is damaged: " + printable::PrintableText(Utf8Of(damage->file)) +
                      " " + printable::PrintableText(Utf8Of(damage->what)) +
                      "; what is shown may be blank)";
  }
  return screen;
}

}  // namespace host
