// DOS path names against the emulated current drive and directory.
//   ExpandPath: the full path, "X:\DIR\...\NAME", upper case (a to z only), with
//     "." and ".." resolved; drives other than C: have the root as their current
//     directory, since the emulated PC has nothing on them.
//   SplitPath: directory, name and extension, each cut to what DOS allows.
#include "platform/dos_names.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"

namespace platform {
namespace {

constexpr char kSeparator = '\\';

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The components of a rooted path ("\A\B\" gives A, B and an empty last one, which
// keeps the trailing separator), with "." dropped and ".." taking the one before
// it; at the root ".." has nothing to take and goes alone.
std::vector<std::string_view> ResolveDots(std::string_view rooted) {
  std::vector<std::string_view> kept;
  std::size_t begin = 1;  // past the leading separator
  while (true) {
    const std::size_t end = rooted.find(kSeparator, begin);
    const std::string_view component = rooted.substr(begin, end - begin);
    if (component == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (component != ".") {
      kept.push_back(component);
    }
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return kept;
}

}  // namespace

String255 ExpandPath(std::string_view name) {
  char drive = kCurrentDrive;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    drive = UpperAscii(name[0]);
    name.remove_prefix(2);
  }
  std::string rooted;
  if (name.empty() || name[0] != kSeparator) {
    rooted = drive == kCurrentDrive ? std::string(kCurrentDirectory) + kSeparator
                                    : std::string(1, kSeparator);
  }
  rooted += name;

  std::string full{drive, ':'};
  for (std::string_view component : ResolveDots(rooted)) {
    full += kSeparator;
    full += component;
  }
  full = UpperAscii(std::move(full));
  if (full.back() == ':') full += kSeparator;
  return String255(full);
}

PathParts SplitPath(std::string_view path) {
  const std::size_t lastSeparator = path.find_last_of("\\:");
  const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  const std::size_t dot = path.find('.', nameStart);
  PathParts parts;
  parts.directory.Assign(path.substr(0, nameStart));
  parts.name.Assign(
      path.substr(nameStart, dot == std::string_view::npos ? path.npos : dot - nameStart));
  if (dot != std::string_view::npos) parts.extension.Assign(path.substr(dot));
  return parts;
}

}  // namespace platform
