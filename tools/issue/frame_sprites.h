// BIGSPR.SPR: the reader's frame in four quarters (sprites 0-3, drawn at
// (0, 0), (160, 0), (0, 158) and (160, 158)), a small sprite that is never
// drawn (4) and the menu heading (5, drawn at (61, 0)), in MAG.PAL's colours.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gfx/png_io.h"
#include "tools/issue/canvas.h"
#include "tools/issue/psf_font.h"

namespace tools::issue {

inline constexpr int kTopFrameHeight = 37;   // rows 0-36, above the text window
inline constexpr int kBottomFrameTop = 158;  // rows 158-199, below it
inline constexpr int kHeadingX = 61;
inline constexpr int kHeadingMaxHeight = 40;  // the menu's titles start at row 58

// The whole frame as the reader shows it, on a 320x200 canvas whose text
// window (rows 37-157) stays colour 0.
IndexCanvas DrawReaderFrame(const BitmapFont& font8x8);

// "QUINTARO" in gold letters on three bars, at most 198 x 40.
IndexCanvas DrawMenuHeading(const BitmapFont& font8x16);

std::vector<std::uint8_t> BuildBigSpriteBank(const BitmapFont& font8x16, const BitmapFont& font8x8);

}  // namespace tools::issue
