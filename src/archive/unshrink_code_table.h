// What the parts of the Unshrink decoder share: the member's tables held in a
// constant local, reading their entries, and the changes to the code table (a
// code added, the partial clear), which are defined in unshrink_code_table.cpp
// with the tables' setting up. The layout is in unshrink.h. Only the decoder
// includes this.
#pragma once

#include <cstdint>

#include "archive/table_words.h"
#include "archive/unshrink.h"

namespace archive::shrink {

inline constexpr std::uint16_t kEscapeCode = 256;
inline constexpr std::uint32_t kStackSize = kCodeCount;

// The member's tables, copied out of Unshrinker into a constant local for the
// decoding: stores through byte pointers would otherwise make the compiler load
// every address again after each one. A function compiled apart from the loop
// takes no Tables but makes its own copy: were the loop's copy handed to it by
// reference, the loop would have to keep it in memory and reload it after
// every store as well.
struct Tables {
  std::uint8_t* parents;
  std::uint8_t* childCounts;
  std::uint8_t* suffixes;
  std::uint8_t* lengths;
  std::uint8_t* unclaimed;
  std::uint8_t* childless;
  std::uint8_t* inUse;
  std::uint8_t* freedByLastClear;
  std::uint8_t* stack;
};

inline Tables CurrentTables() {
  const UnshrinkState& u = Unshrinker;
  return {u.parents,   u.childCounts, u.suffixes,         u.lengths, u.unclaimed,
          u.childless, u.inUse,       u.freedByLastClear, u.stack};
}

inline std::uint16_t Parent(const Tables& t, std::uint16_t code) {
  return LoadWord(t.parents, code);
}

// 1 for a code below 257; above, the length table's entry: 0 for a free code and
// where the length is not known.
inline std::uint16_t StringLength(const Tables& t, std::uint16_t code) {
  return code < kFirstFreeCode ? 1 : LoadWord(t.lengths, code - kFirstFreeCode);
}

// Whether a code stands for a string now: a single byte, or an entry in use.
inline bool Defined(const Tables& t, std::uint32_t code) {
  return code < kFirstFreeCode
             ? code != kEscapeCode
             : code < kCodeCount && Parent(t, static_cast<std::uint16_t>(code)) != kFreeEntry;
}

// Gives the next free code the string prefix + byte; nothing when the table is full.
void AddCode(std::uint16_t prefix, std::uint8_t byte);

// Frees every entry that no other entry points to; new entries then take the
// lowest freed codes first.
void PartialClear();

}  // namespace archive::shrink
