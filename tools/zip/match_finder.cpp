#include "tools/zip/match_finder.h"

#include <algorithm>

namespace tools {

MatchFinder::MatchFinder(std::span<const uint8_t> data, const MatchLimits& limits)
    : data_(data), limits_(limits), head_(kHashSize, kNone), previous_(data.size(), kNone) {}

void MatchFinder::Insert(std::size_t pos) {
  if (pos + kMinMatch > data_.size()) return;
  const uint32_t hash = Hash(pos);
  previous_[pos] = head_[hash];
  head_[hash] = static_cast<int64_t>(pos);
}

std::pair<std::size_t, std::size_t> MatchFinder::Longest(std::size_t pos) const {
  std::size_t bestLength = 0;
  std::size_t bestDistance = 0;
  if (pos + kMinMatch > data_.size()) return {0, 0};
  const std::size_t maxLength = std::min(limits_.maxLength, data_.size() - pos);
  int64_t candidate = head_[Hash(pos)];
  for (int steps = 0; candidate != kNone && steps < kMaxChainSteps; ++steps) {
    const std::size_t distance = pos - static_cast<std::size_t>(candidate);
    if (distance > limits_.maxDistance) break;
    std::size_t length = 0;
    // The copy runs a byte at a time, so it may overlap the bytes it writes.
    while (length < maxLength && data_[candidate + length] == data_[pos + length]) ++length;
    if (length > bestLength) {
      bestLength = length;
      bestDistance = distance;
      if (length == maxLength) break;
    }
    candidate = previous_[candidate];
  }
  return {bestLength, bestDistance};
}

uint32_t MatchFinder::Hash(std::size_t pos) const {
  const uint32_t triple = data_[pos] | data_[pos + 1] << 8 | data_[pos + 2] << 16;
  return (triple * 2654435761u) >> (32 - kHashBits);
}

}  // namespace tools
