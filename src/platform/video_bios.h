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

// The run-time library's TextMode(CO80): mode 3 set through the BIOS. The
// console keeps no window or colours of its own to reset beside it.
void ConsoleTextMode();

}  // namespace platform
