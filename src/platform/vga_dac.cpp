// The VGA's colour registers (DAC): 256 registers of red, green, blue, 6 bits each.
//   port 3C8h write: write index, the next data byte is a red; read: that index
//   port 3C7h write: read index; read: 0 after a write index, 3 after a read index
//   port 3C9h data: red, green, blue, then the next register; the index wraps
//             from 255 to 0. A register changes when its blue arrives.
//   INT 10h AX=1010h one register, AX=1012h a block of registers
// Components keep their low 6 bits only, as the DAC's 6-bit latches do.
#include "platform/vga_dac.h"

#include <algorithm>

namespace platform {

Palette ColourRegisters{};

namespace {

constexpr std::uint8_t kComponentMask = 63;

struct DacPortState {
  std::uint8_t writeIndex = 0;
  std::uint8_t readIndex = 0;
  int writeComponent = 0;  // 0 red, 1 green, 2 blue
  int readComponent = 0;
  std::array<std::uint8_t, 3> latch{};
  bool lastIndexWasRead = false;
};
DacPortState State;

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 64 colours of the EGA-compatible text palette: bits 2, 1, 0 add two
// thirds of red, green, blue, bits 5, 4, 3 one third.
constexpr Rgb EgaColour(std::uint8_t index) {
  const auto component = [index](int major, int minor) {
    return static_cast<std::uint8_t>(((index >> major) & 1) * 42 + ((index >> minor) & 1) * 21);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// Mode 13h's 16 steps of grey, registers 16-31.
constexpr auto kGreyRamp =
    std::to_array<std::uint8_t>({0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63});
static_assert(kGreyRamp.size() == 16);

// Mode 13h's hue blocks, registers 32-247: three intensities times three
// saturations, 24 hues each. A component of a block only takes these five
// levels, from its floor to its peak.
//                                       floor  ...  peak
constexpr auto kHueBlockLevels = std::to_array<std::array<std::uint8_t, 5>>({
    {0, 16, 31, 47, 63},   // high intensity, high saturation
    {31, 39, 47, 55, 63},  //                 medium saturation
    {45, 49, 54, 58, 63},  //                 low saturation
    {0, 7, 14, 21, 28},    // medium intensity
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},  // low intensity
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
});
static_assert(kHueBlockLevels.size() == 9);
constexpr int kHuesPerBlock = 24;

// One component around the hue circle: four steps up from the floor, nine hues
// at the peak, three steps down, eight hues at the floor. Red starts rising at
// hue 0 (blue), green at hue 8 (red), blue at hue 16 (green).
constexpr std::uint8_t HueComponent(const std::array<std::uint8_t, 5>& levels, int position) {
  position %= kHuesPerBlock;
  if (position < 4) return levels[position];
  if (position < 13) return levels[4];
  if (position < 16) return levels[16 - position];
  return levels[0];
}

constexpr Palette MakeGraphicsPalette() {
  Palette palette{};
  const auto put = [&palette](int index, Rgb colour) {
    palette[index * 3] = colour.red;
    palette[index * 3 + 1] = colour.green;
    palette[index * 3 + 2] = colour.blue;
  };
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    put(colour, EgaColour(TextColourRegister(colour)));
  }
  for (int step = 0; step < 16; ++step)
    put(16 + step, {kGreyRamp[step], kGreyRamp[step], kGreyRamp[step]});
  int index = 32;
  for (const auto& levels : kHueBlockLevels) {
    for (int hue = 0; hue < kHuesPerBlock; ++hue) {
      put(index++, {HueComponent(levels, hue), HueComponent(levels, hue + 16),
                    HueComponent(levels, hue + 8)});
    }
  }
  return palette;  // 248-255 stay black
}

constexpr auto kDefaultGraphicsPalette = MakeGraphicsPalette();

void StoreRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  ColourRegisters[index * 3] = red & kComponentMask;
  ColourRegisters[index * 3 + 1] = green & kComponentMask;
  ColourRegisters[index * 3 + 2] = blue & kComponentMask;
}

}  // namespace

// INT 10h AX=1010h: set one colour register
void SetColourRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                       std::uint8_t blue) {
  StoreRegister(index, red, green, blue);
}

// INT 10h AX=1012h: set a block of colour registers
void SetColourBlock(std::uint16_t first, std::uint16_t count, std::span<const std::uint8_t> table) {
  const std::size_t inTable = table.size() / 3;
  const std::size_t last = std::min<std::size_t>(
      {std::size_t{first} + count, std::size_t{kColourRegisters}, std::size_t{first} + inTable});
  for (std::size_t index = first; index < last; ++index) {
    const std::size_t at = (index - first) * 3;
    StoreRegister(static_cast<std::uint8_t>(index), table[at], table[at + 1], table[at + 2]);
  }
}

void LoadDefaultGraphicsPalette() { ColourRegisters = kDefaultGraphicsPalette; }

void LoadDefaultTextPalette() {
  for (int index = 0; index < 64; ++index) {
    const Rgb colour = EgaColour(static_cast<std::uint8_t>(index));
    StoreRegister(static_cast<std::uint8_t>(index), colour.red, colour.green, colour.blue);
  }
}

void DacWriteIndex(std::uint8_t index) {
  State.writeIndex = index;
  State.writeComponent = 0;
  State.lastIndexWasRead = false;
}

void DacReadIndex(std::uint8_t index) {
  State.readIndex = index;
  State.readComponent = 0;
  State.lastIndexWasRead = true;
}

void DacWriteData(std::uint8_t value) {
  State.latch[State.writeComponent] = value;
  if (++State.writeComponent < 3) return;
  StoreRegister(State.writeIndex, State.latch[0], State.latch[1], State.latch[2]);
  State.writeComponent = 0;
  ++State.writeIndex;  // wraps from 255 to 0
}

std::uint8_t DacReadData() {
  const std::uint8_t value = ColourRegisters[State.readIndex * 3 + State.readComponent];
  if (++State.readComponent == 3) {
    State.readComponent = 0;
    ++State.readIndex;
  }
  return value;
}

std::uint8_t DacWriteIndexValue() { return State.writeIndex; }

std::uint8_t DacState() { return State.lastIndexWasRead ? 3 : 0; }

void ResetDac() {
  State = DacPortState{};
  ColourRegisters = {};
}

}  // namespace platform
