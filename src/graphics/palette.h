// Palettes and fades. Every picture comes into view and leaves it through a fade:
// the colour registers step one unit per component per step, in time with the
// vertical retrace, from one palette to another.
//
// The ".PAL" resource is one Palette, 768 bytes, no header.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vga_dac.h"

namespace graphics {

using platform::Palette;

struct PaletteState {
  // The palette of the picture on show, filled by LoadPalette and
  // LoadScreenPicture.
  Palette TargetPalette{};
  // The two ends of the running fade; FadeCurrent is what the registers last
  // got. FadeStep's own.
  Palette FadeCurrent{};
  Palette FadeTarget{};
};
extern PaletteState Palettes;

// Start-up state: every palette black, no fade running.
void ResetPalettes();

// Steps the colour registers from `start` to `end` and returns when they hold
// `end`. `start` itself is never sent; equal palettes write nothing. Each moving
// step takes two retraces (about 28.5 ms).
void FadePalette(const Palette& start, const Palette& end);

// One step of the running fade; false when nothing moved (no register written).
bool FadeStep();

// Registers 0-254 from TargetPalette through the video BIOS; 255 keeps its value.
void ApplyTargetPalette();

// One register through the video BIOS.
void SetColour(std::uint16_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// TargetPalette := the ".PAL" resource `name` of the graphics pack; the registers
// do not change. A name the pack lacks leaves TargetPalette as it was.
void LoadPalette(std::string_view name);

// Graphics mode, registers 0-254 black, the ".VGA" resource `name` loaded into
// VideoScreen from offset 0 (its palette lands in the PaletteSlot), then
// TargetPalette := the PaletteSlot. The caller fades in.
void LoadScreenPicture(std::string_view name);

}  // namespace graphics
