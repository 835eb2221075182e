// What a file offered as an archive starts with, before the walk: the local
// header of a member (or the central directory), the end record of an archive
// without members, or something that is no ZIP archive at all.
#pragma once

#include <filesystem>

namespace artzip {

enum class ArchiveKind { Members, Empty, NotZip };

ArchiveKind KindOfArchive(const std::filesystem::path& path);

}  // namespace artzip
