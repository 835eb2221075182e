#include "apps/artzip/central_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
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

// The end record whose comment reaches exactly to the file's end; of several
// (a comment may hold bytes that look like one, even one that reaches the end
// itself), the first, whose comment holds the others. Without one, as with
// bytes appended after the archive, the last signature in reach.
std::optional<EndRecord> FindEndRecord(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
  const auto tailSize =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndRecordReach));
  std::vector<std::uint8_t> tail(tailSize);
  if (!ReadAt(fd, fileSize - tailSize, tail)) return std::nullopt;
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

CentralEntries ReadCentralEntries(int fd) {
  CentralEntries entries;
  const std::optional<EndRecord> end = FindEndRecord(fd);
  if (!end) return entries;
  std::uint64_t offset = end->directoryOffset;
  std::array<std::uint8_t, kCentralHeaderSize> header{};
  for (std::uint16_t i = 0; i < end->entries; ++i) {
    if (!ReadAt(fd, offset, header) ||
        LittleEndian(header.data(), 4) != tools::kCentralHeaderSignature) {
      break;
    }
    entries[LittleEndian(&header[42], 4)] = {.crc32 = LittleEndian(&header[16], 4),
                                             .compressedSize = LittleEndian(&header[20], 4),
                                             .uncompressedSize = LittleEndian(&header[24], 4)};
    const std::uint64_t variable =
        LittleEndian(&header[28], 2) + LittleEndian(&header[30], 2) + LittleEndian(&header[32], 2);
    offset += header.size() + variable;
  }
  return entries;
}

}  // namespace artzip
