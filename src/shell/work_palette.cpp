#include "shell/work_palette.h"

namespace shell {

graphics::Palette WorkPalette{};

void FillWorkPalette(std::uint8_t value) { WorkPalette.fill(value); }

}  // namespace shell
