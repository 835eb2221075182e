#include "tools/zip/implode_encoder.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "tools/zip/bit_writer.h"
#include "tools/zip/match_finder.h"

namespace tools {
namespace {

constexpr uint16_t kBigWindowFlag = 0x0002;
constexpr uint16_t kLiteralTreeFlag = 0x0004;
constexpr int kLongestCode = 16;
constexpr int kLiteralSymbols = 256;
constexpr int kLengthSymbols = 64;
constexpr int kDistanceSymbols = 64;
constexpr uint32_t kLongLengthSymbol = 63;  // followed by 8 more bits of length
constexpr int kLongestRun = 16;             // symbols of one length a tree byte can describe

struct Layout {
  int lowDistanceBits;
  uint32_t minMatch;
  MatchLimits limits;
};

Layout LayoutFor(const ImplodeOptions& options) {
  const int lowBits = options.bigWindow ? 7 : 6;
  const uint32_t minMatch = options.literalTree ? 3 : 2;
  return {lowBits,
          minMatch,
          {.maxDistance = std::size_t{kDistanceSymbols} << lowBits,
           .maxLength = minMatch + kLongLengthSymbol + 255}};
}

struct Token {
  uint32_t length;  // 0: a literal
  uint32_t distanceOrByte;
};

std::vector<Token> Tokens(std::span<const uint8_t> data, const Layout& layout) {
  std::vector<Token> tokens;
  MatchFinder finder(data, layout.limits);
  std::size_t pos = 0;
  while (pos < data.size()) {
    const auto [length, distance] = finder.Longest(pos);
    std::size_t consumed = 1;
    if (length >= std::max<std::size_t>(MatchFinder::kMinMatch, layout.minMatch)) {
      tokens.push_back({static_cast<uint32_t>(length), static_cast<uint32_t>(distance)});
      consumed = length;
    } else {
      tokens.push_back({0, data[pos]});
    }
    for (std::size_t i = 0; i < consumed; ++i) finder.Insert(pos + i);
    pos += consumed;
  }
  return tokens;
}

// Huffman code lengths for every symbol, used or not (the tree describes them
// all), none longer than 16 bits: counts are halved until they fit.
std::vector<int> CodeLengths(std::vector<uint64_t> counts) {
  for (uint64_t& count : counts) count = std::max<uint64_t>(count, 1);
  while (true) {
    struct Node {
      uint64_t weight;
      int index;
    };
    const auto heavier = [](const Node& a, const Node& b) {
      return a.weight > b.weight || (a.weight == b.weight && a.index > b.index);
    };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
    std::vector<int> parent(2 * counts.size(), -1);
    for (std::size_t i = 0; i < counts.size(); ++i) queue.push({counts[i], static_cast<int>(i)});
    int next = static_cast<int>(counts.size());
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[a.index] = parent[b.index] = next;
      queue.push({a.weight + b.weight, next++});
    }
    std::vector<int> lengths(counts.size());
    int longest = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      for (int node = static_cast<int>(i); parent[node] != -1; node = parent[node]) ++lengths[i];
      longest = std::max(longest, lengths[i]);
    }
    if (longest <= kLongestCode) return lengths;
    for (uint64_t& count : counts) count = (count + 1) / 2;
  }
}

uint32_t Reversed(uint32_t code, int length) {
  uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= (code >> i & 1) << (length - 1 - i);
  return reversed;
}

class Tree {
 public:
  explicit Tree(const std::vector<uint64_t>& counts)
      : lengths_(CodeLengths(counts)), codes_(lengths_.size()) {
    // Codes from the longest length down, and within a length from the
    // highest symbol down, each the one before plus 2^(16 - its length); a
    // code's bits go out from its most significant one.
    std::vector<int> order(lengths_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lengths_[a] < lengths_[b]; });
    uint32_t code = 0;
    uint32_t increment = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      code += increment;
      increment = 1u << (kLongestCode - lengths_[*it]);
      codes_[*it] = Reversed(code >> (kLongestCode - lengths_[*it]), lengths_[*it]);
    }
  }

  // The description: the count of bytes that follow minus one, then one byte
  // per run of equal lengths, (run - 1) << 4 | (length - 1).
  void WriteDescription(BitWriter& out) const {
    std::vector<uint8_t> runs;
    for (std::size_t i = 0; i < lengths_.size();) {
      std::size_t run = 1;
      while (i + run < lengths_.size() && run < kLongestRun && lengths_[i + run] == lengths_[i])
        ++run;
      runs.push_back(static_cast<uint8_t>((run - 1) << 4 | (lengths_[i] - 1)));
      i += run;
    }
    out.Write(static_cast<uint32_t>(runs.size() - 1), 8);
    for (const uint8_t run : runs) out.Write(run, 8);
  }

  void Write(BitWriter& out, uint32_t symbol) const { out.Write(codes_[symbol], lengths_[symbol]); }

 private:
  std::vector<int> lengths_;
  std::vector<uint32_t> codes_;
};

}  // namespace

uint16_t ImplodeFlags(const ImplodeOptions& options) {
  return static_cast<uint16_t>((options.bigWindow ? kBigWindowFlag : 0) |
                               (options.literalTree ? kLiteralTreeFlag : 0));
}

ImplodeOptions ImplodeOptionsFromFlags(uint16_t flags) {
  return {.bigWindow = (flags & kBigWindowFlag) != 0,
          .literalTree = (flags & kLiteralTreeFlag) != 0};
}

std::vector<uint8_t> Implode(std::span<const uint8_t> data, const ImplodeOptions& options) {
  const Layout layout = LayoutFor(options);
  const std::vector<Token> tokens = Tokens(data, layout);
  std::vector<uint64_t> literalCounts(kLiteralSymbols);
  std::vector<uint64_t> lengthCounts(kLengthSymbols);
  std::vector<uint64_t> distanceCounts(kDistanceSymbols);
  const auto lengthSymbol = [&](const Token& t) {
    return std::min(t.length - layout.minMatch, kLongLengthSymbol);
  };
  const auto distanceSymbol = [&](const Token& t) {
    return (t.distanceOrByte - 1) >> layout.lowDistanceBits;
  };
  for (const Token& token : tokens) {
    if (token.length == 0) {
      ++literalCounts[token.distanceOrByte];
    } else {
      ++lengthCounts[lengthSymbol(token)];
      ++distanceCounts[distanceSymbol(token)];
    }
  }
  const Tree literals(literalCounts);
  const Tree lengths(lengthCounts);
  const Tree distances(distanceCounts);

  BitWriter out;
  if (options.literalTree) literals.WriteDescription(out);
  lengths.WriteDescription(out);
  distances.WriteDescription(out);
  for (const Token& token : tokens) {
    if (token.length == 0) {
      out.Write(1, 1);
      if (options.literalTree) {
        literals.Write(out, token.distanceOrByte);
      } else {
        out.Write(token.distanceOrByte, 8);
      }
      continue;
    }
    out.Write(0, 1);
    out.Write((token.distanceOrByte - 1) & ((1u << layout.lowDistanceBits) - 1),
              layout.lowDistanceBits);
    distances.Write(out, distanceSymbol(token));
    lengths.Write(out, lengthSymbol(token));
    if (lengthSymbol(token) == kLongLengthSymbol)
      out.Write(token.length - layout.minMatch - kLongLengthSymbol, 8);
  }
  return out.Finish();
}

}  // namespace tools
