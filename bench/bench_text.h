// Varied text for the benchmarks: chunks of made-up prose, each with its own
// vocabulary, so that a long member keeps refilling the decoders' tables the
// way a shelf of different articles would.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/tools/zip_test_inputs.h"

namespace bench {

inline std::vector<std::uint8_t> VariedText(std::size_t size) {
  constexpr std::size_t kChunk = 256 * 1024;
  std::vector<std::uint8_t> text;
  text.reserve(size);
  for (std::uint32_t seed = 1; text.size() < size; ++seed) {
    const std::vector<std::uint8_t> chunk = zip_test::Text(std::min(kChunk, size - text.size()), seed);
    text.insert(text.end(), chunk.begin(), chunk.end());
  }
  return text;
}

}  // namespace bench
