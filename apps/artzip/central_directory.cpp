#include "apps/artzip/central_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <vector>

namespace artzip {
namespace {

// A directory of 65535 entries with names of 200 bytes fits; a stranger's
// archive cannot make artzip take gigabytes for its directory.
constexpr std::uint64_t kMostDirectoryBytes = std::uint64_t{16} << 20;

// `area.size()` bytes from `offset` on, the file's offset left alone (the walk
// reads it too); false when the file holds fewer.
bool ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> area) {
  std::size_t count = 0;
  while (count < area.size()) {
    const ssize_t got =
        pread(fd, area.data() + count, area.size() - count, static_cast<off_t>(offset + count));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    count += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

CentralEntries ReadCentralEntries(int fd) {
  CentralEntries entries;
  struct stat status {};
  if (fstat(fd, &status) != 0) return entries;
  const auto fileSize = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
  const auto tailSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, zip_methods::kEndRecordReach));
  std::vector<std::uint8_t> tail(tailSize);
  if (!ReadAt(fd, fileSize - tailSize, tail)) return entries;
  const std::optional<zip_methods::EndRecord> end = zip_methods::FindEndRecord(tail);
  if (!end) return entries;
  const std::uint64_t recordOffset = fileSize - tailSize + end->at;
  if (end->directoryOffset >= recordOffset) return entries;
  std::vector<std::uint8_t> directory(
      static_cast<std::size_t>(std::min(recordOffset - end->directoryOffset, kMostDirectoryBytes)));
  if (!ReadAt(fd, end->directoryOffset, directory)) return entries;
  for (zip_methods::CentralEntry& entry :
       zip_methods::ReadCentralDirectory(directory, end->entries).entries) {
    entries[entry.localOffset] = std::move(entry);
  }
  return entries;
}

}  // namespace artzip
