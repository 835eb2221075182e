#include "apps/artzip/central_directory.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include "tools/zip/zip_format.h"

namespace artzip {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
// The end record may be followed by a comment of up to 65535 bytes.
constexpr std::size_t kEndRecordReach = kEndRecordSize + 65535;

using tools::LittleEndian;

struct EndRecord {
  std::uint16_t entries = 0;
  std::uint32_t directoryOffset = 0;
};

// The end record whose comment reaches exactly to the file's end; of several
// (a comment may hold bytes that look like one, even one that reaches the end
// itself), the first, whose comment holds the others. Without one, as with
// bytes appended after the archive, the last signature in reach.
std::optional<EndRecord> FindEndRecord(std::ifstream& file) {
  file.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0));
  const std::size_t tailSize = std::min(fileSize, kEndRecordReach);
  std::vector<std::uint8_t> tail(tailSize);
  file.seekg(static_cast<std::streamoff>(fileSize - tailSize));
  if (!file.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize)))
    return std::nullopt;
  std::optional<EndRecord> last;
  for (std::size_t at = 0; at + kEndRecordSize <= tailSize; ++at) {
    const std::uint8_t* record = tail.data() + at;
    if (LittleEndian(record, 4) != tools::kEndRecordSignature) continue;
    last = EndRecord{.entries = static_cast<std::uint16_t>(LittleEndian(record + 10, 2)),
                     .directoryOffset = LittleEndian(record + 16, 4)};
    if (at + kEndRecordSize + LittleEndian(record + 20, 2) == tailSize) return last;
  }
  return last;
}

}  // namespace

CentralEntries ReadCentralEntries(const std::filesystem::path& archive) {
  CentralEntries entries;
  std::ifstream file(archive, std::ios::binary);
  const std::optional<EndRecord> end = file ? FindEndRecord(file) : std::nullopt;
  if (!end) return entries;
  file.clear();
  file.seekg(end->directoryOffset);
  std::array<std::uint8_t, kCentralHeaderSize> header{};
  for (std::uint16_t i = 0; i < end->entries; ++i) {
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        LittleEndian(header.data(), 4) != tools::kCentralHeaderSignature) {
      break;
    }
    entries[LittleEndian(&header[42], 4)] = {.crc32 = LittleEndian(&header[16], 4),
                                             .compressedSize = LittleEndian(&header[20], 4),
                                             .uncompressedSize = LittleEndian(&header[24], 4)};
    const std::streamoff variable =
        LittleEndian(&header[28], 2) + LittleEndian(&header[30], 2) + LittleEndian(&header[32], 2);
    file.seekg(variable, std::ios::cur);
  }
  return entries;
}

}  // namespace artzip
