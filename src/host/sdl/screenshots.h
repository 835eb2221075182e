// Ctrl+F5: the display as it is now, kept as two PNG files in the person's
// pictures folder: NAME.png with the display's own pixels (320x200, or 640x400
// in text mode) and NAME-4x3.png enlarged to 1600x1200 as the window shows it.
// The title and stderr say where they went, with the frame's hash.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host::sdl {

inline constexpr int kScreenshotWidth = 1600;
inline constexpr int kScreenshotHeight = 1200;

struct SavedScreenshot {
  std::filesystem::path raw;     // NAME.png
  std::filesystem::path scaled;  // NAME-4x3.png
};

// Writes both files into `folder` (made when missing); none when a file could
// not be written.
std::optional<SavedScreenshot> SaveScreenshot(const std::filesystem::path& folder);

// SaveScreenshot into the person's folder, with the outcome in the title.
void SaveScreenshotNow();

}  // namespace host::sdl
