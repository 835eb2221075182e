#include "apps/artzip/member_paths.h"

#include <algorithm>

namespace artzip {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// NUL ends a name where the system calls read it, so "..<NUL>x" passes a check
// of the whole part and climbs all the same; the other C0 controls have no
// place in a file name either.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

}  // namespace

std::variant<std::filesystem::path, std::string> MemberPath(std::string_view storedName) {
  if (std::ranges::any_of(storedName, IsControl))
    return std::string("name holds a control character");
  const std::string outside = "name leads outside the target directory";
  if (storedName.size() >= 2 && storedName[1] == ':') storedName.remove_prefix(2);
  std::filesystem::path path;
  std::size_t begin = 0;
  while (begin <= storedName.size()) {
    std::size_t end = begin;
    while (end < storedName.size() && !IsSeparator(storedName[end])) ++end;
    const std::string_view part = storedName.substr(begin, end - begin);
    if (part == "..") return outside;
    if (!part.empty() && part != ".") path /= std::string(part);
    begin = end + 1;
  }
  if (path.empty()) return outside;
  return path;
}

bool IsDirectoryName(std::string_view storedName) {
  return !storedName.empty() && IsSeparator(storedName.back());
}

}  // namespace artzip
