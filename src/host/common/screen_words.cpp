#include "host/common/screen_words.h"

#include <span>

#include "host/common/cp437_text.h"
#include "platform/video_bios.h"

namespace host {

ScreenWords CurrentScreenWords(DescribeGraphics describe) {
  if (platform::CurrentVideoMode() != platform::VideoMode::Graphics320x200) {
    return {.heading = {}, .body = TextScreenText()};
  }
  if (describe == nullptr) return {};
  const std::string words = describe();
  std::string text;
  AppendCp437AsUtf8(std::span(reinterpret_cast<const std::uint8_t*>(words.data()), words.size()),
                    text);
  const auto end = text.find('\n');
  if (end == std::string::npos) return {.heading = text, .body = {}};
  return {.heading = text.substr(0, end), .body = text.substr(end + 1)};
}

}  // namespace host
