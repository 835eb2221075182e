// MAG.PAL, the palette of the menu and the reader, and the colours in it that
// the fonts, the pointer, the frame and the heading are drawn with. Colour 0
// is black, the background the program clears to; colour 255 is left black
// because blacking the screen out leaves that register alone.
#pragma once

#include <cstdint>

#include "tools/gfx/picture_writer.h"

namespace tools::issue::mag {

// The small font: eight rows light at the top, a shade cooler at the bottom,
// and a dark shadow below and right of each stroke.
inline constexpr std::uint8_t kSmallText = 1;  // 8 colours, top row first
inline constexpr std::uint8_t kSmallShadow = 9;

// The large font: chrome, a sky above a dark horizon above copper, 16 rows.
inline constexpr std::uint8_t kChrome = 16;  // 16 colours, top row first
inline constexpr std::uint8_t kChromeEdge = 32;

// The pointer.
inline constexpr std::uint8_t kPointerFace = 33;
inline constexpr std::uint8_t kPointerEdge = 34;

// The frame: a steel ramp from dark to light for bevels and panels.
inline constexpr std::uint8_t kSteel = 40;  // 24 colours, darkest first
inline constexpr int kSteelShades = 24;
// The recessed strip behind the reader's title, darkest first.
inline constexpr std::uint8_t kInset = 64;  // 16 colours
inline constexpr int kInsetShades = 16;

// Button faces: each button a hue, in three shades (shadow, face, light).
inline constexpr std::uint8_t kButtonArrows = 80;
inline constexpr std::uint8_t kButtonPrint = 83;
inline constexpr std::uint8_t kButtonEsc = 86;
inline constexpr std::uint8_t kButtonLabel = 89;  // label glyphs on the faces
inline constexpr std::uint8_t kButtonLabelShadow = 90;
inline constexpr std::uint8_t kLampOn = 91;  // small lights on the panel
inline constexpr std::uint8_t kLampOff = 92;

// The menu heading: a copper gradient for the logo, 40 rows, and its edge.
inline constexpr std::uint8_t kLogo = 96;  // 40 colours, top row first
inline constexpr int kLogoShades = 40;
inline constexpr std::uint8_t kLogoEdge = 136;
inline constexpr std::uint8_t kLogoShadow = 137;
// Three bars (blue, violet, teal) behind the logo and along the frame, 12
// colours each, dark to bright to dark.
inline constexpr std::uint8_t kBar = 140;
inline constexpr int kBarShades = 12;

ColourTable MagPalette();

}  // namespace tools::issue::mag
