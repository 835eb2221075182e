// Where the reader keeps what it makes for the person: printouts under the data
// directory, screenshots in the pictures directory. Pure functions of the
// environment's values, so they are tested without touching the real one.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host::sdl {

// The value of an environment variable; empty when it is not set.
std::string_view EnvironmentValue(const char* name);

// $XDG_DATA_HOME/quintaro, else $HOME/.local/share/quintaro; empty when neither
// variable gives an absolute path.
std::filesystem::path DataDirectory(std::string_view xdgDataHome, std::string_view home);

// $XDG_PICTURES_DIR/quintaro, else $HOME/Pictures/quintaro when $HOME/Pictures
// exists, else the data directory's screenshots folder.
std::filesystem::path ScreenshotDirectory(std::string_view xdgPicturesDir, std::string_view home,
                                          const std::filesystem::path& dataDirectory);

// A file name from a prefix and a local time, "printout-2024-05-01-153012",
// with "-2", "-3", ... added when a file of that name with any of the given
// extensions already exists in the folder.
std::filesystem::path FreeFileName(const std::filesystem::path& folder, std::string_view prefix,
                                   std::string_view localTime,
                                   std::initializer_list<std::string_view> extensions);

// The local time as "YYYY-MM-DD-HHMMSS".
std::string LocalTimeStamp();

}  // namespace host::sdl
