// Where `artzip x` puts a member: its stored name made into a path below the
// target directory. Both "/" and "\" separate directories; a drive letter and
// leading separators are dropped; a name that climbs out with "..", or that
// holds a control character, gets no path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace artzip {

// The path below the target directory, or why the name gets none (for the
// message: "name leads outside the target directory").
std::variant<std::filesystem::path, std::string> MemberPath(std::string_view storedName);

// A stored name that ends in a separator names a directory, not a file.
bool IsDirectoryName(std::string_view storedName);

}  // namespace artzip
