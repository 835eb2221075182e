#include "host/sdl/issue_folder.h"

#include <algorithm>
#include <system_error>

#include "platform/ascii_case.h"

namespace host::sdl {
namespace {

bool SameNameIgnoringCase(const std::string& name, std::string_view wanted) {
  return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char a, char b) {
    return platform::UpperAscii(a) == platform::UpperAscii(b);
  });
}

}  // namespace

bool HoldsIssue(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (SameNameIgnoringCase(entry->path().filename().string(), "GFX.DAT") &&
        entry->is_regular_file(error)) {
      return true;
    }
  }
  return false;
}

std::filesystem::path IssueOfDrop(const std::filesystem::path& dropped) {
  constexpr std::string_view kIssueFiles[] = {"ART.ZIP", "GFX.DAT", "GFX.FAT", "NFO.COM"};
  std::error_code error;
  if (!std::filesystem::is_regular_file(dropped, error)) return dropped;
  const std::string name = dropped.filename().string();
  const bool issueFile =
      std::any_of(std::begin(kIssueFiles), std::end(kIssueFiles),
                  [&name](std::string_view file) { return SameNameIgnoringCase(name, file); });
  return issueFile ? dropped.parent_path() : dropped;
}

std::filesystem::path DefaultIssueFolder(const std::filesystem::path& current,
                                         const std::filesystem::path& installed) {
  return HoldsIssue(current) ? current : installed;
}

std::filesystem::path InstalledIssueFolder(const std::filesystem::path& executable,
                                           const std::filesystem::path& relativeFolder) {
  return (executable.parent_path() / relativeFolder).lexically_normal();
}

std::optional<std::string> IssueProblem(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return "there is no issue folder " + folder.string();
  }
  if (!HoldsIssue(folder)) {
    return "the folder " + folder.string() + " holds no issue (GFX.DAT is missing)";
  }
  return std::nullopt;
}

}  // namespace host::sdl
