// Which issue the reader opens when it is given none, and why an issue folder
// cannot be read. Started from a desktop launcher, the current folder is the
// home folder, so the sample issue installed with the program is read instead,
// unless the current folder holds an issue of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host::sdl {

// The folder holds an issue: its resource pack GFX.DAT, whatever the case of
// its name (DOS names are matched without regard to case).
bool HoldsIssue(const std::filesystem::path& folder);

// The current folder when it holds an issue, else the installed sample issue.
std::filesystem::path DefaultIssueFolder(const std::filesystem::path& current,
                                         const std::filesystem::path& installed);

// The installed sample issue for a program at `executable`: `relativeFolder`
// taken from the program's folder, so an installed tree can be moved.
std::filesystem::path InstalledIssueFolder(const std::filesystem::path& executable,
                                           const std::filesystem::path& relativeFolder);

// The issue a path dropped on the window stands for: one of an issue's own
// files (ART.ZIP, GFX.DAT, GFX.FAT, NFO.COM, any case) stands for its folder;
// a folder or any other file (an issue's archive) for itself.
std::filesystem::path IssueOfDrop(const std::filesystem::path& dropped);

// Why the reader cannot read the issue in `folder`, as a sentence for the
// person; none when it can.
std::optional<std::string> IssueProblem(const std::filesystem::path& folder);

}  // namespace host::sdl
