// What artzip's own decoders share: they pull a member's compressed bytes a
// chunk at a time and hand on what they decode a chunk at a time, so that a
// member of any size passes through a few kilobytes of memory.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zip_methods {

// Fills the front of `area` with the member's next compressed bytes and says
// how many it gave; 0 once they are used up.
using ReadCompressed = std::function<std::size_t(std::span<std::uint8_t> area)>;
using WriteDecoded = std::function<void(std::span<const std::uint8_t> bytes)>;

struct DecodeResult {
  std::uint64_t written = 0;      // bytes handed to WriteDecoded
  std::uint64_t unusedBytes = 0;  // bytes ReadCompressed gave that the data did not need
  std::string damage;             // why decoding stopped early, empty when it did not
};

}  // namespace zip_methods
