// Writes an RGB picture as a PNG file (8 bits a component, no metadata, so the
// same picture always gives the same bytes).
#pragma once

#include <filesystem>

#include "host/common/screen_image.h"

namespace host {

enum class PngFile {
  Replace,  // a file of that name is replaced (a capture of the headless runner)
  New,      // only a new file: nothing of that name, not even a dangling link,
            // is written into or through (a person's screenshot)
};

// False when the file could not be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image,
              PngFile file = PngFile::Replace);

}  // namespace host
