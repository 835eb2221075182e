// Reduce (ZIP methods 2 to 5, compression factor 1 to 4 = method - 1), in two
// layers. Repeats become the escape byte 90h followed by a length and a
// distance (a literal 90h becomes 90h,00h); the resulting symbols are then coded
// each as an index into a small set of likely followers of the symbol before
// it, or as a flagged 8-bit literal.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tools {

// factor 1 to 4; anything else throws std::invalid_argument.
std::vector<uint8_t> Reduce(std::span<const uint8_t> data, int factor);

}  // namespace tools
