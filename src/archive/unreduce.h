// Methods 2 to 5 (reduced, compression factor 1 to 4 = method - 1), in two
// layers. Each symbol byte comes either as a flagged 8-bit literal or as an
// index into a small set of followers chosen by the symbol before it; the
// symbols then pass a repeat expander, where 90h escapes a length and a distance
// that copy earlier output (90h,00h is a literal 90h). The decoder ends when the
// member's output reaches its uncompressed size.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/memory.h"

namespace archive {

inline constexpr std::uint16_t kSlideWindowSize = 4096;

// The tables, per member, from the pool in this order:
//   FollowerSets  8704 bytes: 256 sets of a 16-bit count and room for 32 followers
//   SlideWindow   4096 bytes: a ring holding the latest output
struct UnreduceState {
  platform::Segment followerSets = 0;
  platform::Segment slideWindow = 0;
  std::uint8_t* sets = nullptr;
  std::uint8_t* window = nullptr;
  std::uint16_t windowPos = 0;
  std::uint8_t compressionFactor = 1;
  std::uint8_t lastSymbol = 0;
};

extern UnreduceState Unreducer;

void TakeUnreduceTables();

// Decodes the current member of compression factor 1 to 4, whose header
// states `uncompressedSize`, into the output sink, writes the "B4 Followers"
// line and gives the follower sets back.
void Unreduce(std::uint8_t factor, std::uint32_t uncompressedSize);

// Gives the window back, with a console line before and after.
void CleanUpUnreduce();

// The width of a follower index in a set of `count` followers: 1 for 1 or 2,
// 2 for 3 or 4, ... 5 for 17 to 32, and 6 for any other count.
constexpr std::uint8_t BitsForFollowers(std::uint8_t count) {
  if (count == 0 || count > 32) return 6;
  return static_cast<std::uint8_t>(std::max(1u, static_cast<unsigned>(std::bit_width(count - 1u))));
}

}  // namespace archive
