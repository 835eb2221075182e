#include "shell/work_palette.h"

namespace shell {

WorkPaletteState Work;

void ResetWorkPalette() { Work = WorkPaletteState{}; }

void FillWorkPalette(std::uint8_t value) { Work.Palette.fill(value); }

}  // namespace shell
