#include "host/sdl/user_dirs.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace host::sdl {
namespace {

// The XDG base directory rules ignore relative paths in these variables.
bool Usable(std::string_view directory) { return !directory.empty() && directory[0] == '/'; }

}  // namespace

std::string_view EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

std::filesystem::path DataDirectory(std::string_view xdgDataHome, std::string_view home) {
  if (Usable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "quintaro";
  if (Usable(home)) return std::filesystem::path(home) / ".local/share/quintaro";
  return {};
}

std::filesystem::path ScreenshotDirectory(std::string_view xdgPicturesDir, std::string_view home,
                                          const std::filesystem::path& dataDirectory) {
  if (Usable(xdgPicturesDir)) return std::filesystem::path(xdgPicturesDir) / "quintaro";
  if (Usable(home)) {
    std::error_code error;
    const std::filesystem::path pictures = std::filesystem::path(home) / "Pictures";
    if (std::filesystem::is_directory(pictures, error)) return pictures / "quintaro";
  }
  if (dataDirectory.empty()) return {};
  return dataDirectory / "screenshots";
}

std::filesystem::path FreeFileName(const std::filesystem::path& folder, std::string_view prefix,
                                   std::string_view localTime,
                                   std::initializer_list<std::string_view> extensions) {
  const std::string stem = std::string(prefix) + "-" + std::string(localTime);
  for (int number = 1;; ++number) {
    const std::string name = number == 1 ? stem : stem + "-" + std::to_string(number);
    bool taken = false;
    for (const std::string_view extension : extensions) {
      std::error_code error;
      // A dangling link counts as taken: writing there would create its target.
      const auto status =
          std::filesystem::symlink_status(folder / (name + std::string(extension)), error);
      taken = taken || std::filesystem::exists(status);
    }
    if (!taken) return folder / name;
  }
}

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

}  // namespace host::sdl
