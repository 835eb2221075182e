#include "graphics/scroll.h"

#include "graphics/display.h"
#include "platform/memory.h"

namespace graphics {
namespace {

constexpr std::uint16_t kWordsPerRow = kScreenWidth / 2;

struct Band {
  std::uint16_t source;
  std::uint16_t target;
  std::uint16_t words;
};

// Offsets and the word count are 16-bit, as the PC's string move had them.
Band BandOf(std::uint16_t sourceRow, std::uint16_t targetRow, std::uint16_t rowCount) {
  return Band{static_cast<std::uint16_t>(sourceRow * kScreenWidth),
              static_cast<std::uint16_t>(targetRow * kScreenWidth),
              static_cast<std::uint16_t>(rowCount * kWordsPerRow)};
}

void MoveWord(const Band& band, std::uint16_t word) {
  const auto delta = static_cast<std::uint16_t>(word * 2);
  platform::SetWord(VideoScreen, static_cast<std::uint16_t>(band.target + delta),
                    platform::Word(VideoScreen, static_cast<std::uint16_t>(band.source + delta)));
}

}  // namespace

void ScrollWindowUp(std::uint16_t sourceRow, std::uint16_t targetRow, std::uint16_t rowCount) {
  const Band band = BandOf(sourceRow, targetRow, rowCount);
  for (std::uint16_t i = 0; i < band.words; ++i) MoveWord(band, i);
}

void ScrollWindowDown(std::uint16_t sourceRow, std::uint16_t targetRow, std::uint16_t rowCount) {
  const Band band = BandOf(sourceRow, targetRow, rowCount);
  for (std::uint16_t i = band.words; i > 0; --i) MoveWord(band, static_cast<std::uint16_t>(i - 1));
}

}  // namespace graphics
