// Writing the string a code stands for into the output sink, first byte first:
// straight into the output buffer when its length is known, through the stack
// (unshrink_strings.cpp) when not. The straight writes are the decoding loop's
// hot path and are defined here, so that they are compiled into the loop.
#pragma once

#include <algorithm>
#include <cstdint>

#include "archive/output_sink.h"
#include "archive/unshrink_code_table.h"

namespace archive::shrink {

// WriteString the long way, which every string can take: the chain is walked
// onto the stack and the stack written out.
std::uint8_t WriteStringThroughStack(std::uint16_t code, std::uint16_t previous,
                                     std::uint8_t previousFirst);

// The string of `code`, `length` bytes long, into to[0] to to[length - 1],
// walking its chain from the last byte back to the first; returns the first.
inline std::uint8_t WriteChain(const Tables& t, std::uint8_t* to, std::uint16_t code,
                               std::uint16_t length) {
  for (std::uint8_t* at = to + length - 1; at != to; --at) {
    *at = t.suffixes[code];
    code = Parent(t, code);
  }
  *to = t.suffixes[code];
  return *to;
}

// The string of `code` (at most 8191, and not the escape) goes out first byte
// first; returns that first byte. `previous` and `previousFirst` stand for the
// code before it.
inline std::uint8_t WriteString(const Tables& t, std::uint16_t code, std::uint16_t previous,
                                std::uint8_t previousFirst) {
  // A free code is the one about to be defined: the previous string and its
  // first byte once more.
  const bool undefined = code >= kFirstFreeCode && Parent(t, code) == kFreeEntry;
  const std::uint16_t base = undefined ? previous : code;
  const std::uint16_t baseLength = StringLength(t, base);
  if (baseLength != 0) {
    const std::uint16_t length = baseLength + (undefined ? 1 : 0);
    if (std::uint8_t* to = ReserveOutput(length)) {
      if (undefined) to[baseLength] = previousFirst;
      const std::uint8_t first = WriteChain(t, to, base, baseLength);
      CommitOutput(length);
      return first;
    }
  }
  return WriteStringThroughStack(code, previous, previousFirst);
}

// The strings of two codes side by side, `first` going out before `second`, when
// both are of known length and both fit the output buffer before it goes out;
// false, with nothing written, when not. The first bytes come back in
// `firstBytes`. Both chains are walked together, so that each step's two table
// loads overlap: a walk is a chain of loads, each waiting for the one before.
inline bool WriteTwoStrings(const Tables& t, std::uint16_t first, std::uint16_t second,
                            std::uint8_t (&firstBytes)[2]) {
  const std::uint16_t firstLength = StringLength(t, first);
  const std::uint16_t secondLength = StringLength(t, second);
  if (firstLength == 0 || secondLength == 0) return false;
  std::uint8_t* const to = ReserveOutput(firstLength + secondLength);
  if (to == nullptr) return false;
  // One walk of the longer string's length: the shorter string's walk stops at
  // its first byte and stays there, rewriting it. Masks rather than jumps hold
  // it there: the loop's end is then the one jump a walk mispredicts, once for
  // two strings.
  std::uint8_t* firstAt = to + firstLength - 1;
  std::uint8_t* secondAt = to + firstLength + secondLength - 1;
  std::uint8_t* const secondTo = to + firstLength;
  std::uint32_t firstCode = first;
  std::uint32_t secondCode = second;
  for (unsigned steps = std::max(firstLength, secondLength); steps > 1; --steps) {
    *firstAt = t.suffixes[firstCode];
    *secondAt = t.suffixes[secondCode];
    const std::uint32_t firstOn = 0u - static_cast<std::uint32_t>(firstAt != to);
    const std::uint32_t secondOn = 0u - static_cast<std::uint32_t>(secondAt != secondTo);
    firstCode =
        (Parent(t, static_cast<std::uint16_t>(firstCode)) & firstOn) | (firstCode & ~firstOn);
    secondCode =
        (Parent(t, static_cast<std::uint16_t>(secondCode)) & secondOn) | (secondCode & ~secondOn);
    firstAt += static_cast<std::int32_t>(firstOn);
    secondAt += static_cast<std::int32_t>(secondOn);
  }
  *firstAt = t.suffixes[firstCode];
  *secondAt = t.suffixes[secondCode];
  firstBytes[0] = *to;
  firstBytes[1] = *secondTo;
  CommitOutput(firstLength + secondLength);
  return true;
}

}  // namespace archive::shrink
