// Writes ZIP archives of the early methods (stored, shrunk, reduced, imploded): local headers with
// the member data, the central directory and the end record. The output depends only on the
// entries, so fixtures come out byte-identical on every run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tools {

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodShrunk = 1;
// Reduced with factor 1 to 4 are the methods 2 to 5.
inline constexpr uint16_t kMethodReduced1 = 2;
inline constexpr uint16_t kMethodReduced4 = 5;

// General purpose flag bit 3: the local header's CRC-32 and sizes are zero, and
// a data descriptor behind the data gives them, as writers that stream do.
inline constexpr uint16_t kSizesAfterDataFlag = 0x0008;

// Every member is dated 1 March 1994, 12:00:00, in DOS form.
constexpr uint16_t kZipDosTime = 12 << 11;
constexpr uint16_t kZipDosDate = (1994 - 1980) << 9 | 3 << 5 | 1;

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> data;  // the member's content
  uint16_t method = kMethodStored;
  std::vector<uint8_t> extra;  // extra field, written in both headers
  // When set, written as the member's data as it is, under any method number,
  // with the CRC and size of `data`: for methods without an encoder here and
  // for deliberately damaged member data.
  std::optional<std::vector<uint8_t>> rawData;
  uint16_t flags = 0;  // general purpose flags; for method 6 they choose the Implode options
  // With kSizesAfterDataFlag: whether the data descriptor starts with its
  // optional signature (PK 7 8).
  bool descriptorSignature = true;
  // Lets `name` be a path, a drive or ".." (see WriteZip): for archives that
  // test how an unpacker takes such names. Nothing that is published sets it.
  bool pathName = false;
};

// The member data of `data` packed with method 0 to 6 (Implode with the
// options `flags` give); other methods throw std::invalid_argument.
std::vector<uint8_t> Compress(uint16_t method, std::span<const uint8_t> data, uint16_t flags = 0);

// Throws std::invalid_argument for an unknown method without rawData, for
// fields that do not fit their header fields, and, unless the entry allows it
// (pathName), for a name that is not a plain file name: empty, "." or "..", or
// with a separator ("/", "\\") or a drive (":"), which an unpacker would take
// as a place outside its folder.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace tools
