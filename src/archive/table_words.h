// 16-bit table entries held in emulated memory, little-endian as on the PC, and
// 64-bit words of bitmaps kept there. The decoders keep a pointer to their
// tables for the length of a member and reach the entries through these, which
// compile to plain moves.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace archive {

static_assert(std::endian::native == std::endian::little,
              "the tables are stored as the PC stored them");

template <typename Entry>
Entry LoadEntry(const std::uint8_t* table, std::uint32_t index) {
  Entry value;
  std::memcpy(&value, table + sizeof value * index, sizeof value);
  return value;
}

template <typename Entry>
void StoreEntry(std::uint8_t* table, std::uint32_t index, Entry value) {
  std::memcpy(table + sizeof value * index, &value, sizeof value);
}

inline std::uint16_t LoadWord(const std::uint8_t* table, std::uint32_t index) {
  return LoadEntry<std::uint16_t>(table, index);
}

inline void StoreWord(std::uint8_t* table, std::uint32_t index, std::uint16_t value) {
  StoreEntry(table, index, value);
}

inline std::uint64_t LoadBitmapWord(const std::uint8_t* bitmap, std::uint32_t index) {
  return LoadEntry<std::uint64_t>(bitmap, index);
}

inline void StoreBitmapWord(std::uint8_t* bitmap, std::uint32_t index, std::uint64_t value) {
  StoreEntry(bitmap, index, value);
}

}  // namespace archive
