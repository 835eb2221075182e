#include "host/common/palette_motion.h"

#include <cstring>

#include "host/common/screen_image.h"
#include "platform/memory.h"

namespace host {

std::optional<PaletteRun> PaletteMotion::Observe(std::uint64_t nowMicros,
                                                 const platform::Palette& colours, bool cut) {
  if (colours != last_) {
    last_ = colours;
    if (cut) return Finish();
    if (!moving_) run_.first = nowMicros;
    moving_ = true;
    run_.latest = nowMicros;
    return std::nullopt;
  }
  if (moving_ && nowMicros - run_.latest >= kPaletteRestMicros) return Finish();
  return std::nullopt;
}

std::optional<PaletteRun> PaletteMotion::Finish() {
  if (!moving_) return std::nullopt;
  moving_ = false;
  return run_;
}

std::optional<std::uint64_t> PaletteMotion::RestDeadline() const {
  if (!moving_) return std::nullopt;
  return run_.latest + kPaletteRestMicros;
}

bool PictureWatch::Changed() {
  const auto picture =
      platform::SegmentBytes(platform::kVideoSegment, 0, kGraphicsWidth * kGraphicsHeight);
  // Plain memcmp: compared byte by byte, these 64 KB were most of what a
  // waiting menu cost the page's worker at each of its wakes.
  if (picture.size() == picture_.size() &&
      std::memcmp(picture.data(), picture_.data(), picture.size()) == 0)
    return false;
  picture_.assign(picture.begin(), picture.end());
  return true;
}

}  // namespace host
