#include "host/sdl/screenshots.h"

#include <system_error>

#include "host/common/frame_hash.h"
#include "host/common/png_writer.h"
#include "host/common/recorder.h"
#include "host/common/screen_image.h"
#include "host/sdl/sharp_scale.h"
#include "host/sdl/title_status.h"
#include "host/sdl/user_dirs.h"
#include "platform/host_seam.h"

namespace host::sdl {
namespace {

constexpr std::uint64_t kStatusMicros = 10'000'000;

}  // namespace

std::optional<SavedScreenshot> SaveScreenshot(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::nullopt;
  const std::filesystem::path stem =
      FreeFileName(folder, "screenshot", LocalTimeStamp(), {".png", "-4x3.png"});
  SavedScreenshot saved{stem.string() + ".png", stem.string() + "-4x3.png"};
  const RgbImage image = RenderScreen();
  if (!WritePng(saved.raw, image, PngFile::New) ||
      !WritePng(saved.scaled, SharpScale(image, kScreenshotWidth, kScreenshotHeight),
                PngFile::New)) {
    return std::nullopt;
  }
  return saved;
}

void SaveScreenshotNow() {
  const std::filesystem::path folder = ScreenshotDirectory(
      EnvironmentValue("XDG_PICTURES_DIR"), EnvironmentValue("HOME"),
      DataDirectory(EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME")));
  const std::string hash = HashText(CurrentFrameHash());
  const auto saved = folder.empty() ? std::nullopt : SaveScreenshot(folder);
  if (saved) {
    // A record names the shot by the file's name, so its replay writes the
    // same frame under the same name.
    if (Recording()) RecordShotTaken(std::filesystem::path(saved->raw).stem().string());
    ShowStatus("screenshot saved: " + saved->raw.string() + " (frame " + hash + ")", Microseconds(),
               kStatusMicros);
  } else {
    ShowStatus("screenshot not saved: cannot write in " + folder.string(), Microseconds(),
               kStatusMicros);
  }
}

}  // namespace host::sdl
