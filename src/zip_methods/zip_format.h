// The ZIP format's record signatures, as the little-endian words the files
// hold, and the reading of such words: what the writer and the readers of
// archives on the host share. (The reader's own walk, on the emulated PC, keeps
// its signatures as bytes.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace zip_methods {

inline constexpr uint32_t kLocalHeaderSignature = 0x04034B50;     // PK 3 4
inline constexpr uint32_t kCentralHeaderSignature = 0x02014B50;   // PK 1 2
inline constexpr uint32_t kEndRecordSignature = 0x06054B50;       // PK 5 6
inline constexpr uint32_t kDataDescriptorSignature = 0x08074B50;  // PK 7 8

// A local header's signature and fixed fields, before its name and extra field.
inline constexpr size_t kLocalHeaderSize = 30;
// General-purpose flag bits.
inline constexpr uint16_t kEncryptedFlag = 0x0001;
inline constexpr uint16_t kSizesAfterDataFlag = 0x0008;
// Method numbers beyond Shrink and Reduce (1 to 5), which the emulated PC's
// walk reads for itself.
inline constexpr uint16_t kImploded = 6;
inline constexpr uint16_t kDeflated = 8;

// The little-endian number in the `size` bytes (1 to 4) at `bytes`.
inline uint32_t LittleEndian(const uint8_t* bytes, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

}  // namespace zip_methods
