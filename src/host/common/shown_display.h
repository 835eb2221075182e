// Whether the emulated display changed since a host last showed it, and the
// text cursor as the VGA blinks it. A host calls Changed at every idle and,
// when it says so, renders the screen, draws the cursor on it and remembers
// what it showed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/common/screen_image.h"
#include "platform/console.h"
#include "platform/vga_dac.h"
#include "platform/video_bios.h"

namespace host {

// The VGA blinks the text cursor every 8 frames.
inline constexpr std::uint64_t kCursorBlinkFrames = 8;

class ShownDisplay {
 public:
  // Plain memcmp over the 64 KB the mode shows: cheap enough for every idle.
  bool Changed(std::uint64_t nowMicros) const;
  void Remember(std::uint64_t nowMicros);
  // Draws the cursor, when it is on, on the text picture Render gave.
  void DrawCursor(RgbImage& image) const;
  // The moment the cursor next blinks; none in graphics mode.
  bool NextBlink(std::uint64_t nowMicros, std::uint64_t& moment) const;

 private:
  bool valid_ = false;
  platform::VideoMode mode_ = platform::VideoMode::Text80x25;
  std::vector<std::uint8_t> memory_;  // the pixels or the cells the mode shows
  platform::Palette palette_{};
  bool cursorOn_ = false;
  platform::CursorPosition cursor_{};
};

}  // namespace host
