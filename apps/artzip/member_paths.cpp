#include "apps/artzip/member_paths.h"

namespace artzip {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::optional<std::filesystem::path> MemberPath(std::string_view storedName) {
  if (storedName.size() >= 2 && storedName[1] == ':') storedName.remove_prefix(2);
  std::filesystem::path path;
  std::size_t begin = 0;
  while (begin <= storedName.size()) {
    std::size_t end = begin;
    while (end < storedName.size() && !IsSeparator(storedName[end])) ++end;
    const std::string_view part = storedName.substr(begin, end - begin);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") path /= std::string(part);
    begin = end + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

bool IsDirectoryName(std::string_view storedName) {
  return !storedName.empty() && IsSeparator(storedName.back());
}

}  // namespace artzip
