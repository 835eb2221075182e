// The shell's far end of every fade: all 768 components set to one value.
#pragma once

#include <cstdint>

#include "graphics/palette.h"

namespace shell {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kNearBlack = 1;  // where every fade-out of the shell ends
inline constexpr std::uint8_t kWhite = 63;

struct WorkPaletteState {
  graphics::Palette Palette{};
};
extern WorkPaletteState Work;

// Start-up state: black.
void ResetWorkPalette();

void FillWorkPalette(std::uint8_t value);

}  // namespace shell
