// Finds repeats for the dictionary encoders: chains of earlier positions that
// start with the same three bytes, searched back to a greatest distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tools {

struct MatchLimits {
  std::size_t maxDistance;
  std::size_t maxLength;
};

class MatchFinder {
 public:
  // The shortest repeat it finds: three bytes, what its hash covers.
  static constexpr std::size_t kMinMatch = 3;

  MatchFinder(std::span<const uint8_t> data, const MatchLimits& limits);

  // Every position must be inserted, in order, once the search from it is done.
  void Insert(std::size_t pos);

  // The longest repeat at pos within the limits, as {length, distance};
  // length 0 if there is none.
  std::pair<std::size_t, std::size_t> Longest(std::size_t pos) const;

 private:
  static constexpr int64_t kNone = -1;
  static constexpr uint32_t kHashBits = 15;
  static constexpr std::size_t kHashSize = std::size_t{1} << kHashBits;
  // Bounds the time per position on data with very many equal triples.
  static constexpr int kMaxChainSteps = 128;

  uint32_t Hash(std::size_t pos) const;

  std::span<const uint8_t> data_;
  MatchLimits limits_;
  std::vector<int64_t> head_;
  std::vector<int64_t> previous_;
};

}  // namespace tools
