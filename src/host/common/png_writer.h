// Writes an RGB picture as a PNG file (8 bits a component, no metadata, so the
// same picture always gives the same bytes).
#pragma once

#include <filesystem>

#include "host/common/screen_image.h"

namespace host {

// False when the file could not be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image);

}  // namespace host
