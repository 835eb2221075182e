#include "tools/zip/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace tools {

// zlib's CRC is the one ZIP readers check against; feeding it in pieces keeps
// spans larger than its uInt length parameter correct.
uint32_t Crc32(std::span<const uint8_t> data, uint32_t previous) {
  uLong crc = previous;
  while (!data.empty()) {
    const size_t piece = std::min<size_t>(data.size(), std::numeric_limits<uInt>::max());
    crc = crc32(crc, data.data(), static_cast<uInt>(piece));
    data = data.subspan(piece);
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace tools
