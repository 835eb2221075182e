#include "host/common/shown_display.h"

#include <cstring>
#include <span>

#include "host/common/vga_font.h"
#include "platform/memory.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"

namespace host {
namespace {

// The cursor takes scan lines 13 and 14 of the 16-line cell, in the colour of
// the character under it.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;
constexpr int kPixelBytes = kGraphicsWidth * kGraphicsHeight;
constexpr int kCellBytes = platform::kTextColumns * platform::kTextRows * 2;

bool InGraphicsMode() {
  return platform::CurrentVideoMode() == platform::VideoMode::Graphics320x200;
}

std::span<const std::uint8_t> ShownMemory() {
  return InGraphicsMode() ? platform::SegmentBytes(platform::kVideoSegment, 0, kPixelBytes)
                          : platform::SegmentBytes(platform::kTextSegment, 0, kCellBytes);
}

bool CursorOn(std::uint64_t nowMicros) {
  return !InGraphicsMode() && platform::ConsoleCursorVisible() &&
         platform::FrameAt(nowMicros) / kCursorBlinkFrames % 2 == 0;
}

}  // namespace

bool ShownDisplay::Changed(std::uint64_t nowMicros) const {
  const auto memory = ShownMemory();
  const auto cursor = platform::ConsoleCursor();
  return !valid_ || mode_ != platform::CurrentVideoMode() || memory_.size() != memory.size() ||
         std::memcmp(memory_.data(), memory.data(), memory.size()) != 0 ||
         std::memcmp(palette_.data(), platform::ColourRegisters.data(), palette_.size()) != 0 ||
         cursorOn_ != CursorOn(nowMicros) ||
         (cursorOn_ && (cursor_.column != cursor.column || cursor_.row != cursor.row));
}

void ShownDisplay::Remember(std::uint64_t nowMicros) {
  const auto memory = ShownMemory();
  valid_ = true;
  mode_ = platform::CurrentVideoMode();
  memory_.assign(memory.begin(), memory.end());
  palette_ = platform::ColourRegisters;
  cursorOn_ = CursorOn(nowMicros);
  cursor_ = platform::ConsoleCursor();
}

void ShownDisplay::DrawCursor(RgbImage& image) const {
  const auto [column, row] = cursor_;
  if (!cursorOn_ || column >= platform::kTextColumns || row >= platform::kTextRows) return;
  if (image.width != kTextImageWidth) return;
  const auto attributeOffset =
      static_cast<std::uint16_t>((row * platform::kTextColumns + column) * 2 + 1);
  const std::uint8_t colourRegister =
      platform::TextColourRegister(platform::Byte(platform::kTextSegment, attributeOffset));
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const int pixel = (row * kGlyphHeight + line) * image.width + column * kGlyphWidth + x;
      for (int component = 0; component < 3; ++component) {
        image.pixels[static_cast<std::size_t>(pixel) * 3 + component] =
            platform::ExpandColourComponent(
                platform::ColourRegisters[colourRegister * 3 + component]);
      }
    }
  }
}

bool ShownDisplay::NextBlink(std::uint64_t nowMicros, std::uint64_t& moment) const {
  if (InGraphicsMode()) return false;
  const std::uint64_t frame = platform::FrameAt(nowMicros);
  moment = platform::FrameStart((frame / kCursorBlinkFrames + 1) * kCursorBlinkFrames);
  return true;
}

}  // namespace host
