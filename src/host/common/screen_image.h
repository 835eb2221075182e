// The emulated display as an RGB picture, for screenshots and windows.
//
// Graphics mode: the 320x200 pixels at A000:0000, each through its colour
// register, 6-bit components expanded to 8 bits.
//
// Text mode: the 80x25 cells at B800:0000 drawn with the 8x16 font, 640x400.
// The 16 text colours go through the attribute controller's mode 3 palette
// (colour 6 is register 14h, colours 8-15 are registers 38h-3Fh) onto the colour
// registers, as on the card, so a program that changes those registers in text
// mode sees the change. Attribute bit 7 is the blink bit, not a bright
// background: the background takes colours 0-7 only. Blinking characters and the
// cursor are not drawn; a picture is one moment and must not depend on when it
// was taken.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue; rows top to bottom
};

inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kTextImageWidth = 640;
inline constexpr int kTextImageHeight = 400;

RgbImage RenderGraphicsScreen();
RgbImage RenderTextScreen();
// Whichever of the two the current video mode shows.
RgbImage RenderScreen();

}  // namespace host
