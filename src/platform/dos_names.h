// DOS path names: FExpand and FSplit of the run-time library, against the
// emulated current drive and directory, C:\QUINTARO.
//
// Expansion: a leading "X:" names the drive (upper-cased), otherwise the current
// drive; unless the rest begins with "\", the drive's current directory is put in
// front ("\" for the root, else "\DIR\"); a to z are upper-cased; a "." component
// is dropped and ".." drops the component before it, never above the root; a
// result that ends in ":" gets a "\". Only "\" separates directories: "/" is an
// ordinary character.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/bounded_string.h"

namespace platform {

// Only the first 79 characters of a file name count.
inline constexpr std::size_t kSignificantNameLength = 79;
inline constexpr char kCurrentDrive = 'C';
inline constexpr std::string_view kCurrentDirectory = "\\QUINTARO";  // of drive C:

String255 ExpandPath(std::string_view name);

struct PathParts {
  BoundedString<67> directory;  // up to and including the last "\" or ":"
  BoundedString<8> name;        // up to the first "." after the directory
  BoundedString<4> extension;   // from that "." on, the dot included
};

// Each part keeps its first characters when the path has more.
PathParts SplitPath(std::string_view path);

}  // namespace platform
