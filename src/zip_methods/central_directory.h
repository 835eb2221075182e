// A ZIP archive's central directory, read from bytes with every bound
// checked: the end record that points to it, and its entries. What artzip
// (for members whose sizes follow their data) and the archive reader
// take from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zip_methods {

inline constexpr std::size_t kEndRecordSize = 22;
// The end record may be followed by a comment of up to 65535 bytes: it lies
// in this many bytes at the end of the archive.
inline constexpr std::size_t kEndRecordReach = kEndRecordSize + 0xFFFF;

struct EndRecord {
  std::size_t at = 0;  // where the record starts in the bytes searched
  std::uint16_t entries = 0;
  std::uint32_t directoryOffset = 0;  // from the archive's start
};

// The end record in `tail`, the archive's last bytes (all of them or the last
// kEndRecordReach): the one whose comment reaches exactly to the end; of
// several (a comment may hold bytes that look like one, even one that reaches
// the end itself), the first, whose comment holds the others. Without one, as
// with bytes appended after the archive, the last signature in reach.
std::optional<EndRecord> FindEndRecord(std::span<const std::uint8_t> tail);

// An entry as the central directory states it.
struct CentralEntry {
  std::string name;  // as stored
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint32_t localOffset = 0;  // of the member's local header
};

struct CentralDirectory {
  std::vector<CentralEntry> entries;
  bool cut = false;  // an entry was damaged or ran past the bytes: those before it
};

// The first `count` entries of the directory that starts at `directory`'s
// first byte, up to the first that is damaged or cut.
CentralDirectory ReadCentralDirectory(std::span<const std::uint8_t> directory, std::size_t count);

}  // namespace zip_methods
