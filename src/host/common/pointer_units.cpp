#include "host/common/pointer_units.h"

#include <algorithm>

namespace host {

std::int32_t DriverUnitForPixel(std::uint32_t pixel, std::uint32_t span,
                                platform::MouseRange range) {
  const std::int64_t maximum = range.maximum;
  if (span == 0 || maximum <= 0) return range.minimum;
  // floor(u × span / maximum) >= pixel  <=>  u >= ceil(pixel × maximum / span).
  const std::int64_t unit = (std::int64_t{pixel} * maximum + span - 1) / span;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(unit, range.minimum, maximum));
}

}  // namespace host
