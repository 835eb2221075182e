// Runs of palette changes (fades) and their length, as the hosts report them
// so that fade timings can be checked against the retrace: the window on
// stderr with --verbose, the page to its tests and benchmark. A run ends when
// the colours have rested for kPaletteRestMicros.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/vga_dac.h"

namespace host {

// Longer than any pause between two steps of a fade (one retrace and a bit).
inline constexpr std::uint64_t kPaletteRestMicros = 100'000;

struct PaletteRun {
  std::uint64_t first = 0;   // the moment of the first change
  std::uint64_t latest = 0;  // the moment of the last one
};

class PaletteMotion {
 public:
  // Looks at the colour registers at `nowMicros`; a run that has ended is
  // given back. With `cut`, a change of colours that comes with a new picture
  // (a picture loaded on blackened colours) is a cut, not a step of a fade:
  // it ends the run in progress and starts none.
  std::optional<PaletteRun> Observe(std::uint64_t nowMicros, const platform::Palette& colours,
                                    bool cut = false);
  // The run in progress, ended now (the program settled, so it is over).
  std::optional<PaletteRun> Finish();
  // The moment the run in progress ends if the colours stay.
  std::optional<std::uint64_t> RestDeadline() const;

 private:
  platform::Palette last_{};
  bool moving_ = false;
  PaletteRun run_;
};

// Whether the 320x200 picture in graphics memory changed since the last look:
// what tells a cut from a fade.
class PictureWatch {
 public:
  bool Changed();

 private:
  std::vector<std::uint8_t> picture_;
};

}  // namespace host
