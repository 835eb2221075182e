// Method 6 (imploded): a sliding dictionary of 4 or 8 KB whose matches and,
// optionally, literals are coded with Shannon-Fano trees stored at the start
// of the data. The data has no end marker: decoding stops at the stated size.
#pragma once

#include <cstdint>

#include "zip_methods/member_codec.h"

namespace zip_methods {

struct ImplodeSettings {
  bool bigWindow = false;    // 8 KB instead of 4 KB: 7 low distance bits instead of 6
  bool literalTree = false;  // literals coded by a tree, matches from 3 bytes instead of 2
};

// The settings that bits 1 and 2 of a member's general purpose flags give.
ImplodeSettings ImplodeSettingsFromFlags(std::uint16_t flags);

// Decodes `size` bytes or fewer: fewer when the data ends first or is damaged.
DecodeResult Explode(ImplodeSettings settings, std::uint64_t size, const ReadCompressed& read,
                     const WriteDecoded& write);

}  // namespace zip_methods
