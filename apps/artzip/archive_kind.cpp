#include "apps/artzip/archive_kind.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "tools/zip/zip_format.h"

namespace artzip {

ArchiveKind KindOfArchive(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<std::uint8_t, 4> start{};
  if (!file.read(reinterpret_cast<char*>(start.data()), start.size())) return ArchiveKind::NotZip;
  const std::uint32_t signature = tools::LittleEndian(start.data(), start.size());
  if (signature == tools::kLocalHeaderSignature || signature == tools::kCentralHeaderSignature)
    return ArchiveKind::Members;
  if (signature == tools::kEndRecordSignature) return ArchiveKind::Empty;
  return ArchiveKind::NotZip;
}

}  // namespace artzip
