// The VGA's 256 colour registers (the DAC), 6 bits per component.
//   port 3C8h  write index: the first register the data port writes
//   port 3C7h  read index
//   port 3C9h  data: red, green, blue of one register, then of the next; the
//              index advances after each blue
//   INT 10h AX=1010h  set one register; AX=1012h  set a block of registers
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr int kColourRegisters = 256;
inline constexpr std::size_t kPaletteBytes = 3 * kColourRegisters;

// Red, green, blue of register 0, then of register 1, ...; each 0-63. The
// layout of the registers, of a ".PAL" resource, of the palette behind a
// ".VGA" picture and of the table INT 10h AX=1012h takes.
using Palette = std::array<std::uint8_t, kPaletteBytes>;

extern Palette ColourRegisters;

void SetColourRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// `table` holds count × 3 bytes; registers past 255 are not written.
void SetColourBlock(std::uint16_t first, std::uint16_t count, std::span<const std::uint8_t> table);

void LoadDefaultGraphicsPalette();  // mode 13h's 256 default colours
void LoadDefaultTextPalette();      // mode 3's colours (registers 0-63)

// Port side, called by the port dispatcher.
void DacWriteIndex(std::uint8_t index);
void DacReadIndex(std::uint8_t index);
void DacWriteData(std::uint8_t value);
std::uint8_t DacReadData();
std::uint8_t DacWriteIndexValue();  // port 3C8h read back
std::uint8_t DacState();            // port 3C7h read: 0 after a write index, 3 after a read index

// Cold start: all registers black, both indices 0.
void ResetDac();

// The colour register that text colour 0-15 shows in mode 3: the attribute
// controller's default map (brown is register 20, the bright colours 56-63).
constexpr std::uint8_t TextColourRegister(std::uint8_t colour) {
  colour &= 15;
  if (colour == 6) return 20;
  return colour < 8 ? colour : static_cast<std::uint8_t>(colour + 48);
}

// 6-bit register component to the 8 bits a modern display takes.
constexpr std::uint8_t ExpandColourComponent(std::uint8_t v) {
  return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

}  // namespace platform
