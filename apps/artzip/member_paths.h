// Where `artzip x` puts a member: its stored name made into a path below the
// target directory. Both "/" and "\" separate directories; a drive letter and
// leading separators are dropped; a name that climbs out with ".." gets no path.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace artzip {

std::optional<std::filesystem::path> MemberPath(std::string_view storedName);

// A stored name that ends in a separator names a directory, not a file.
bool IsDirectoryName(std::string_view storedName);

}  // namespace artzip
