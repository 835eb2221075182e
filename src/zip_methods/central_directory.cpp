#include "zip_methods/central_directory.h"

#include "zip_methods/zip_format.h"

namespace zip_methods {
namespace {

constexpr std::size_t kCentralHeaderSize = 46;

}  // namespace

std::optional<EndRecord> FindEndRecord(std::span<const std::uint8_t> tail) {
  std::optional<EndRecord> last;
  for (std::size_t at = 0; at + kEndRecordSize <= tail.size(); ++at) {
    const std::uint8_t* record = tail.data() + at;
    if (LittleEndian(record, 4) != kEndRecordSignature) continue;
    last = EndRecord{.at = at,
                     .entries = static_cast<std::uint16_t>(LittleEndian(record + 10, 2)),
                     .directoryOffset = LittleEndian(record + 16, 4)};
    if (at + kEndRecordSize + LittleEndian(record + 20, 2) == tail.size()) return last;
  }
  return last;
}

CentralDirectory ReadCentralDirectory(std::span<const std::uint8_t> directory, std::size_t count) {
  CentralDirectory read;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> rest = directory.subspan(at);
    if (rest.size() < kCentralHeaderSize ||
        LittleEndian(rest.data(), 4) != kCentralHeaderSignature) {
      read.cut = true;
      break;
    }
    const std::uint8_t* header = rest.data();
    const std::size_t nameLength = LittleEndian(header + 28, 2);
    const std::size_t length = kCentralHeaderSize + nameLength + LittleEndian(header + 30, 2) +
                               LittleEndian(header + 32, 2);
    if (rest.size() < length) {
      read.cut = true;
      break;
    }
    read.entries.push_back(
        {.name =
             std::string(reinterpret_cast<const char*>(header + kCentralHeaderSize), nameLength),
         .flags = static_cast<std::uint16_t>(LittleEndian(header + 8, 2)),
         .method = static_cast<std::uint16_t>(LittleEndian(header + 10, 2)),
         .crc32 = LittleEndian(header + 16, 4),
         .compressedSize = LittleEndian(header + 20, 4),
         .uncompressedSize = LittleEndian(header + 24, 4),
         .localOffset = LittleEndian(header + 42, 4)});
    at += length;
  }
  return read;
}

}  // namespace zip_methods
