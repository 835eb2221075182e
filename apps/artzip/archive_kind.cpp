#include "apps/artzip/archive_kind.h"

#include <unistd.h>

#include <array>
#include <cstdint>

#include "zip_methods/zip_format.h"

namespace artzip {

ArchiveKind KindOfArchive(int fd) {
  std::array<std::uint8_t, 4> start{};
  if (pread(fd, start.data(), start.size(), 0) != static_cast<ssize_t>(start.size()))
    return ArchiveKind::NotZip;
  const std::uint32_t signature = zip_methods::LittleEndian(start.data(), start.size());
  if (signature == zip_methods::kLocalHeaderSignature ||
      signature == zip_methods::kCentralHeaderSignature)
    return ArchiveKind::Members;
  if (signature == zip_methods::kEndRecordSignature) return ArchiveKind::Empty;
  return ArchiveKind::NotZip;
}

}  // namespace artzip
