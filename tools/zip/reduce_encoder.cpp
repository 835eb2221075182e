#include "tools/zip/reduce_encoder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "tools/zip/bit_writer.h"
#include "tools/zip/match_finder.h"

namespace tools {
namespace {

constexpr uint8_t kEscape = 0x90;
constexpr size_t kMinMatch = 3;
// A copy of three bytes takes as many symbols as the three literals it
// replaces, and literals usually code smaller, so copies start at four.
constexpr size_t kMinUsefulMatch = 4;
constexpr int kMaxFollowers = 32;

// What the factor f allows: the low 7 - (f - 1) bits of the byte behind the
// escape hold the length, an extra byte follows when they are all set, and
// the remaining f high bits are the top of the distance.
struct RepeatLimits {
  int factor;
  uint8_t lengthMask;
  size_t maxDistance;
  size_t maxLength;
};

RepeatLimits LimitsFor(int factor) {
  const uint8_t mask = static_cast<uint8_t>(0x7F >> (factor - 1));
  return {factor, mask, size_t{256} << factor, kMinMatch + mask + 255};
}

// First layer: the data as symbols, with repeats replaced by escapes.
std::vector<uint8_t> RepeatSymbols(std::span<const uint8_t> data, const RepeatLimits& limits) {
  std::vector<uint8_t> symbols;
  MatchFinder finder(data, {.maxDistance = limits.maxDistance, .maxLength = limits.maxLength});
  size_t pos = 0;
  while (pos < data.size()) {
    const auto [length, distance] = finder.Longest(pos);
    size_t consumed = 1;
    if (length >= kMinUsefulMatch) {
      consumed = length;
      const size_t extra = length - kMinMatch;
      const size_t distanceCode = distance - 1;
      const uint8_t lengthBits = static_cast<uint8_t>(std::min<size_t>(extra, limits.lengthMask));
      symbols.push_back(kEscape);
      // Never 0 (that would be a literal 90h): lengthBits is at least 1 here.
      symbols.push_back(static_cast<uint8_t>((distanceCode >> 8) << (8 - limits.factor)) |
                        lengthBits);
      if (lengthBits == limits.lengthMask) {
        symbols.push_back(static_cast<uint8_t>(extra - limits.lengthMask));
      }
      symbols.push_back(static_cast<uint8_t>(distanceCode));
    } else {
      symbols.push_back(data[pos]);
      if (data[pos] == kEscape) symbols.push_back(0);
    }
    for (size_t i = 0; i < consumed; ++i) finder.Insert(pos + i);
    pos += consumed;
  }
  return symbols;
}

int BitsForFollowers(int count) {
  if (count <= 2) return 1;
  if (count <= 4) return 2;
  if (count <= 8) return 3;
  if (count <= 16) return 4;
  return 5;
}

struct FollowerSet {
  std::vector<uint8_t> followers;
  std::array<int, 256> indexOf;  // -1: not in the set
};

// For each previous symbol, the followers that save the most bits: a follower
// in a set costs 8 bits once and turns each of its 9-bit flagged literals into
// a flag and an index; the index grows with the set, so every size is tried.
std::vector<FollowerSet> ChooseFollowerSets(std::span<const uint8_t> symbols) {
  std::vector<std::array<uint64_t, 256>> pairs(256);
  for (auto& row : pairs) row.fill(0);
  uint8_t previous = 0;  // the decoder starts with symbol 0 as the previous one
  for (const uint8_t symbol : symbols) {
    ++pairs[previous][symbol];
    previous = symbol;
  }

  std::vector<FollowerSet> sets(256);
  for (int s = 0; s < 256; ++s) {
    const auto& counts = pairs[s];
    std::array<uint8_t, 256> order;
    for (int b = 0; b < 256; ++b) order[b] = static_cast<uint8_t>(b);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
    uint64_t total = 0;
    for (const uint64_t count : counts) total += count;

    int bestSize = 0;
    uint64_t bestCost = 8 * total;  // no set: plain literals without a flag
    uint64_t covered = 0;
    for (int size = 1; size <= kMaxFollowers && counts[order[size - 1]] > 0; ++size) {
      covered += counts[order[size - 1]];
      const uint64_t cost =
          8 * uint64_t(size) + covered * (1 + BitsForFollowers(size)) + (total - covered) * 9;
      if (cost < bestCost) {
        bestCost = cost;
        bestSize = size;
      }
    }
    FollowerSet& set = sets[s];
    set.followers.assign(order.begin(), order.begin() + bestSize);
    set.indexOf.fill(-1);
    for (int i = 0; i < bestSize; ++i) set.indexOf[set.followers[i]] = i;
  }
  return sets;
}

}  // namespace

std::vector<uint8_t> Reduce(std::span<const uint8_t> data, int factor) {
  if (factor < 1 || factor > 4) throw std::invalid_argument("reduce factor must be 1 to 4");
  std::vector<uint8_t> symbols = RepeatSymbols(data, LimitsFor(factor));
  // A decoder takes at least one symbol before it compares its output with the
  // size; a lone escape gives it one that writes nothing.
  if (symbols.empty()) symbols.push_back(kEscape);

  const std::vector<FollowerSet> sets = ChooseFollowerSets(symbols);
  BitWriter out;
  for (int s = 255; s >= 0; --s) {
    out.Write(static_cast<uint32_t>(sets[s].followers.size()), 6);
    for (const uint8_t follower : sets[s].followers) out.Write(follower, 8);
  }
  uint8_t previous = 0;
  for (const uint8_t symbol : symbols) {
    const FollowerSet& set = sets[previous];
    if (set.followers.empty()) {
      out.Write(symbol, 8);
    } else if (const int index = set.indexOf[symbol]; index >= 0) {
      out.Write(0, 1);
      out.Write(static_cast<uint32_t>(index),
                BitsForFollowers(static_cast<int>(set.followers.size())));
    } else {
      out.Write(1, 1);
      out.Write(symbol, 8);
    }
    previous = symbol;
  }
  return out.Finish();
}

}  // namespace tools
