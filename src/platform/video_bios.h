// INT 10h AH=00h, set video mode: the two modes the program uses.
//   13h  320x200, 256 colours: display memory A000:0000 cleared (all 64 KiB),
//        colour registers loaded with the VGA's default 256-colour palette.
//   03h  80x25 colour text: text screen cleared to blanks in the normal colours,
//        cursor at the top left, colour registers loaded with the text defaults.
#pragma once

#include <cstdint>

namespace platform {

enum class VideoMode : std::uint8_t {
  Text80x25 = 0x03,
  Graphics320x200 = 0x13,
};

void SetVideoMode(VideoMode mode);
VideoMode CurrentVideoMode();

// The colour register that text colour 0-15 shows in mode 3: the attribute
// controller's default map (brown is register 20, the bright colours 56-63).
constexpr std::uint8_t TextColourRegister(std::uint8_t colour) {
  colour &= 15;
  if (colour == 6) return 20;
  return colour < 8 ? colour : static_cast<std::uint8_t>(colour + 48);
}

}  // namespace platform
