#include "apps/artzip/central_directory.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <vector>

namespace artzip {
namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
// The end record may be followed by a comment of up to 65535 bytes.
constexpr std::size_t kEndRecordReach = kEndRecordSize + 65535;

std::uint32_t Word(const std::uint8_t* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

struct EndRecord {
  std::uint16_t entries = 0;
  std::uint32_t directoryOffset = 0;
};

std::optional<EndRecord> FindEndRecord(std::ifstream& file) {
  file.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0));
  const std::size_t tailSize = std::min(fileSize, kEndRecordReach);
  std::vector<std::uint8_t> tail(tailSize);
  file.seekg(static_cast<std::streamoff>(fileSize - tailSize));
  if (!file.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize)))
    return std::nullopt;
  for (std::size_t at = tailSize; at >= kEndRecordSize; --at) {
    const std::uint8_t* record = tail.data() + at - kEndRecordSize;
    if (Word(record, 4) != kEndRecordSignature) continue;
    return EndRecord{.entries = static_cast<std::uint16_t>(Word(record + 10, 2)),
                     .directoryOffset = Word(record + 16, 4)};
  }
  return std::nullopt;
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
        Word(header.data(), 4) != kCentralHeaderSignature) {
      break;
    }
    entries[Word(&header[42], 4)] = {.crc32 = Word(&header[16], 4),
                                     .compressedSize = Word(&header[20], 4),
                                     .uncompressedSize = Word(&header[24], 4)};
    const std::streamoff variable =
        Word(&header[28], 2) + Word(&header[30], 2) + Word(&header[32], 2);
    file.seekg(variable, std::ios::cur);
  }
  return entries;
}

}  // namespace artzip
