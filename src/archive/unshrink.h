// Method 1 (shrunk): LZW with codes of 9 to 13 bits, least significant bit
// first, a table of 8192 codes, and code 256 escaping two commands: 256,1
// widens the codes by a bit, 256,2 frees every code that no other code extends.
// Freed codes are handed out again lowest first. The decoder runs until the
// member's compressed bytes are used up; the uncompressed size plays no part.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace archive {

inline constexpr std::uint16_t kCodeCount = 8192;
inline constexpr std::uint16_t kFirstFreeCode = 257;
inline constexpr std::uint16_t kFreeEntry = 0xFFFF;  // the parent of a free entry or a single byte

// The tables live in three pool blocks, taken per member in this order:
//   CodeTable    40960 bytes: Parent (16-bit) x 8192, ChildCount (16-bit) x 8192,
//                Suffix (8-bit) x 8192
//   FreeCodes    15870 bytes: one 16-bit code for each index 257 to 8191
//   DecodeStack  16384 bytes: 8192 entries, 16-bit codes while a partial clear
//                collects them, single bytes while a string is rebuilt
struct UnshrinkState {
  platform::Segment codeTable = 0;
  platform::Segment freeCodes = 0;
  platform::Segment decodeStack = 0;
  std::uint8_t* parents = nullptr;
  std::uint8_t* childCounts = nullptr;
  std::uint8_t* suffixes = nullptr;
  std::uint8_t* freeList = nullptr;
  std::uint8_t* stack = nullptr;
  std::uint16_t nextFree = kFirstFreeCode;  // index into FreeCodes; 8192: the table is full
  std::uint16_t stackDepth = 0;
  std::uint8_t codeSize = 9;
};

extern UnshrinkState Unshrinker;

// Takes the three tables and sets them to their starting state.
void TakeUnshrinkTables();
void GiveBackUnshrinkTables();

// Decodes the current member into the output sink.
void Unshrink();

void AddCode(std::uint16_t prefix, std::uint8_t byte);
void PartialClear();

}  // namespace archive
