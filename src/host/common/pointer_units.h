// Where to put the mouse, in the driver's units, so that the program draws its
// pointer at a given screen pixel. The program turns a driver coordinate u into
// the pixel floor(u × span / maximum), where span is the last pointer pixel (304
// across, 184 down) and maximum the top of the range it gave the driver.
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"

namespace host {

// The smallest unit in the range that the program turns into `pixel`; the
// range's ends for pixels the range cannot reach (a pixel past the span gives
// the maximum).
std::int32_t DriverUnitForPixel(std::uint32_t pixel, std::uint32_t span,
                                platform::MouseRange range);

}  // namespace host
