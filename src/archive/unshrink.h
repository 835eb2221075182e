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
//   FreeCodes    15870 bytes: the length of the string of each code 257 to 8191
//                (16-bit), 0 for a free code and where it is not known
//   DecodeStack  16384 bytes: 8192 single bytes while a string is rebuilt, then
//                four bitmaps of 8192 bits over the codes, 1024 bytes each: the
//                codes still to be handed out, the codes without children, the
//                codes in use (Parent not FFFFh) and the codes the last clear
//                freed
// A string of known length is written straight into the output, last byte
// first, in one walk up its chain. Lengths are known for every code whose chain
// was complete when it was added; a damaged member can make others (on a freed
// prefix, or looping), and those go the long way, through the stack. The
// bitmaps keep a partial clear's cost to a pass over 4 KB plus the entries it
// frees, however often a member asks for one.
struct UnshrinkState {
  platform::Segment codeTable = 0;
  platform::Segment freeCodes = 0;
  platform::Segment decodeStack = 0;
  std::uint8_t* parents = nullptr;
  std::uint8_t* childCounts = nullptr;
  std::uint8_t* suffixes = nullptr;
  std::uint8_t* lengths = nullptr;
  std::uint8_t* unclaimed =
      nullptr;  // freed by the last clear (all at the start), not yet handed out
  std::uint8_t* childless = nullptr;  // codes 257 to 8191 whose ChildCount is 0
  // Codes 257 to 8191 whose Parent is not FFFFh, as of the last clear: since
  // then the codes that left `unclaimed` have joined them.
  std::uint8_t* inUse = nullptr;
  std::uint8_t* freedByLastClear = nullptr;  // `unclaimed` as the last clear left it
  std::uint8_t* stack = nullptr;
  std::uint16_t nextFree =
      kFirstFreeCode;  // no unclaimed code lies below it; 8192: the table is full
  std::uint16_t stackDepth = 0;
  std::uint8_t codeSize = 9;
};

extern UnshrinkState Unshrinker;

// Takes the three tables and sets them to their starting state.
void TakeUnshrinkTables();
void GiveBackUnshrinkTables();

// Decodes the current member into the output sink.
void Unshrink();

}  // namespace archive
