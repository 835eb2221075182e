#include "apps/artzip/archive_kind.h"

#include <array>
#include <fstream>

namespace artzip {

namespace {

using Signature = std::array<char, 4>;
constexpr Signature kLocalHeader = {'P', 'K', 3, 4};
constexpr Signature kCentralHeader = {'P', 'K', 1, 2};
constexpr Signature kEndRecord = {'P', 'K', 5, 6};

}  // namespace

ArchiveKind KindOfArchive(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  Signature start{};
  if (!file.read(start.data(), start.size())) return ArchiveKind::NotZip;
  if (start == kLocalHeader || start == kCentralHeader) return ArchiveKind::Members;
  if (start == kEndRecord) return ArchiveKind::Empty;
  return ArchiveKind::NotZip;
}

}  // namespace artzip
