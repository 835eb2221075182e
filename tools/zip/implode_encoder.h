// Method 6 (imploded): repeats within a 4 or 8 KB window as distance and
// length pairs, literals as plain bytes or through a tree, and Shannon-Fano
// trees for the lengths, the distances' high bits and the literals, stored in
// front of the data. The two choices travel in the member's flag bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

inline constexpr uint16_t kMethodImploded = 6;

struct ImplodeOptions {
  bool bigWindow = true;    // 8 KB instead of 4 KB
  bool literalTree = true;  // literals through a tree, repeats from 3 bytes instead of 2
};

// The general purpose flag bits (1 and 2) that carry the options.
uint16_t ImplodeFlags(const ImplodeOptions& options);
ImplodeOptions ImplodeOptionsFromFlags(uint16_t flags);

std::vector<uint8_t> Implode(std::span<const uint8_t> data, const ImplodeOptions& options);

}  // namespace tools
