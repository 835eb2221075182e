// What a file offered as an archive starts with, before the walk: the local
// header of a member (or the central directory), the end record of an archive
// without members, or something that is no ZIP archive at all.
#pragma once

namespace artzip {

enum class ArchiveKind { Members, Empty, NotZip };

// `fd` is the open archive; it is read by position, its offset left alone.
ArchiveKind KindOfArchive(int fd);

}  // namespace artzip
