#include "apps/artzip/archive_kind.h"

#include <unistd.h>

#include <array>
#include <cstdint>

#include "tools/zip/zip_format.h"

namespace artzip {

ArchiveKind KindOfArchive(int fd) {
  std::array<std::uint8_t, 4> start{};
  if (pread(fd, start.data(), start.size(), 0) != static_cast<ssize_t>(start.size()))
    return ArchiveKind::NotZip;
  const std::uint32_t signature = tools::LittleEndian(start.data(), start.size());
  if (signature == tools::kLocalHeaderSignature || signature == tools::kCentralHeaderSignature)
    return ArchiveKind::Members;
  if (signature == tools::kEndRecordSignature) return ArchiveKind::Empty;
  return ArchiveKind::NotZip;
}

}  // namespace artzip
