// The central directory, read for the members whose local header leaves their
// CRC and sizes to a data descriptor behind the data (flag bit 3), as writers
// that stream make them: the walk takes these three from the central
// directory's entry for the member's local header.
#pragma once

#include <cstdint>
#include <map>

namespace artzip {

struct CentralEntry {
  std::uint32_t crc32 = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
};

// By the offset of the member's local header.
using CentralEntries = std::map<std::uint32_t, CentralEntry>;

// The entries the end record (the one whose comment ends with the file, else
// the last within the end record's reach of the file's end) points to, up to the first that is
// damaged or cut; none when the file has no end record. Reads at most the 65535 entries the record
// can count.
// `fd` is the open archive; it is read by position, its offset left alone.
CentralEntries ReadCentralEntries(int fd);

}  // namespace artzip
