#include "graphics/palette.h"

#include <algorithm>

#include "graphics/display.h"
#include "pack/pack.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/retrace.h"
#include "platform/vga_dac.h"

namespace graphics {

PaletteState Palettes;

namespace {

constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
constexpr std::uint16_t kDacDataPort = 0x3C9;
constexpr std::uint16_t kInputStatusPort = 0x3DA;

// Colours sent after the first retrace of a step; the rest follow the second.
// Splitting the 768 bytes keeps each burst inside the retrace interval.
constexpr int kFirstBurstColours = 221;

void WaitForRetraceStart() {
  while ((platform::PortIn(kInputStatusPort) & platform::kRetraceBit) != 0) {
  }
  while ((platform::PortIn(kInputStatusPort) & platform::kRetraceBit) == 0) {
  }
}

void SendColours(int first, int end) {
  for (int i = first * 3; i < end * 3; ++i)
    platform::PortOut(kDacDataPort, Palettes.FadeCurrent[i]);
}

}  // namespace

void ResetPalettes() { Palettes = PaletteState{}; }

void FadePalette(const Palette& start, const Palette& end) {
  Palettes.FadeCurrent = start;
  Palettes.FadeTarget = end;
  while (FadeStep()) {
  }
}

bool FadeStep() {
  bool moved = false;
  for (std::size_t i = 0; i < Palettes.FadeCurrent.size(); ++i) {
    std::uint8_t& current = Palettes.FadeCurrent[i];
    if (current < Palettes.FadeTarget[i]) {
      ++current;
      moved = true;
    } else if (current > Palettes.FadeTarget[i]) {
      --current;
      moved = true;
    }
  }
  if (!moved) return false;

  platform::PortOut(kDacWriteIndexPort, 0);
  WaitForRetraceStart();
  SendColours(0, kFirstBurstColours);
  WaitForRetraceStart();
  SendColours(kFirstBurstColours, platform::kColourRegisters);
  return true;
}

void ApplyTargetPalette() {
  // 255 registers, not 256: register 255 keeps what it had.
  platform::SetColourBlock(0, 255, Palettes.TargetPalette);
}

void SetColour(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // INT 10h AX=1010h takes the register number in BX; the DAC has 256.
  platform::SetColourRegister(static_cast<std::uint8_t>(index), red, green, blue);
}

void LoadPalette(std::string_view name) {
  pack::LoadResource(kGraphicsPack, name, Palettes.TargetPalette);
}

void LoadScreenPicture(std::string_view name) {
  SetGraphicsMode();
  Palettes.TargetPalette.fill(0);
  ApplyTargetPalette();
  pack::LoadResource(kGraphicsPack, name,
                     platform::SegmentBytes(VideoScreen, 0, platform::kSegmentSize));
  const auto slot =
      platform::SegmentBytes(VideoScreen, kPaletteSlotOffset, Palettes.TargetPalette.size());
  std::ranges::copy(slot, Palettes.TargetPalette.begin());
}

}  // namespace graphics
