#include "zip_methods/inflate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "zip_methods/canonical_code.h"
#include "zip_methods/decoder_io.h"

namespace zip_methods {

namespace {

constexpr unsigned kLongestCode = 15;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kFirstLengthSymbol = 257;
constexpr unsigned kLiteralLengthSymbols = 288;  // 286 and 287 take part in the fixed code only
constexpr unsigned kDistanceSymbols = 32;        // 30 and 31 likewise
constexpr unsigned kMostLiteralLengthCodes = 286;
constexpr unsigned kMostDistanceCodes = 30;
constexpr unsigned kCodeLengthSymbols = 19;

// Lengths 3 to 258 from symbols 257 to 285: base, extra bits.
constexpr auto kLengthBase =
    std::to_array<std::uint16_t>({3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258});
constexpr auto kLengthExtra = std::to_array<std::uint8_t>(
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0});
// Distances 1 to 32768 from symbols 0 to 29: base, extra bits.
constexpr auto kDistanceBase = std::to_array<std::uint16_t>(
    {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
     193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577});
constexpr auto kDistanceExtra =
    std::to_array<std::uint8_t>({0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13});
// The order in which a dynamic block gives the code length code's lengths.
constexpr auto kCodeLengthOrder =
    std::to_array<std::uint8_t>({16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15});

// Deflate's canonical Huffman code as a block describes it: a bit length per
// symbol (0: the symbol has no code). Codes are handed out from the shortest
// length up, and within a length from the lowest symbol up, each the one
// before plus one.
class HuffmanCode {
 public:
  enum class Kind { kCodeLengths, kSymbols };

  // False when the lengths over-subscribe the code space, or leave part of it
  // unused. A code of symbols may leave half of it unused when it has only
  // one code, of one bit, and may have no code at all: a block may code one
  // distance or none. Bits that name no code are damage once they are read.
  bool Build(std::span<const std::uint8_t> lengths, Kind kind) {
    Code::PerLength count{};
    for (const std::uint8_t length : lengths) ++count[length];
    count[0] = 0;
    int left = 1;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      left = 2 * left - static_cast<int>(count[length]);
      if (left < 0) return false;
    }
    std::uint32_t codes = 0;
    unsigned longest = 0;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      codes += count[length];
      if (count[length] != 0) longest = length;
    }
    if (left > 0 && codes > 0 && (kind == Kind::kCodeLengths || longest != 1)) return false;
    Code::PerLength first{};
    for (unsigned length = 1; length <= kLongestCode; ++length)
      first[length] = (first[length - 1] + count[length - 1]) << 1;
    code_.Assign(lengths, first, Code::Order::kLowestFirst);
    return true;
  }

  // The next symbol, kNoCode or kDataEnd.
  int Decode(BitInput& in) const { return code_.Decode(in); }

 private:
  using Code = CanonicalCode<kLongestCode, kLiteralLengthSymbols>;

  Code code_;
};

struct BlockCodes {
  HuffmanCode literalLengths;
  HuffmanCode distances;
};

// The codes of a block of type 1, the same for every such block.
const BlockCodes& FixedCodes() {
  static const BlockCodes codes = [] {
    BlockCodes fixed;
    std::array<std::uint8_t, kLiteralLengthSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    fixed.literalLengths.Build(lengths, HuffmanCode::Kind::kSymbols);
    std::array<std::uint8_t, kDistanceSymbols> distances;
    distances.fill(5);
    fixed.distances.Build(distances, HuffmanCode::Kind::kSymbols);
    return fixed;
  }();
  return codes;
}

class Inflater {
 public:
  Inflater(std::uint64_t limit, const ReadCompressed& read, const WriteDecoded& write)
      : limit_(limit), in_(read), out_(write) {}

  DecodeResult Run() {
    bool last = false;
    while (!last && damage_.empty() && out_.Written() < limit_) {
      const std::optional<std::uint32_t> header = in_.Take(3);
      if (!header) {
        Ends();
        break;
      }
      last = (*header & 1) != 0;
      switch (*header >> 1) {
        case 0: StoredBlock(); break;
        case 1: CodedBlock(FixedCodes()); break;
        case 2:
          if (ReadDynamicCodes()) CodedBlock(dynamic_);
          break;
        default: damage_ = "reserved block type 3";
      }
    }
    out_.Flush();
    DecodeResult result;
    result.written = out_.Written();
    result.unusedBytes = in_.UnusedBytes();
    if (!damage_.empty()) result.damage = "deflated data damaged (" + damage_ + ")";
    return result;
  }

 private:
  static constexpr std::size_t kStoredLengthBits = 16;

  std::uint64_t Room() const { return limit_ - out_.Written(); }

  void StoredBlock() {
    in_.SkipToByte();
    const std::optional<std::uint32_t> length = in_.Take(kStoredLengthBits);
    const std::optional<std::uint32_t> complement = in_.Take(kStoredLengthBits);
    if (!complement) {
      damage_ = "it ends before its last block";
      return;
    }
    if ((*length ^ *complement) != 0xFFFF) {
      damage_ = "stored length does not match its complement";
      return;
    }
    for (std::uint32_t i = 0; i < *length && Room() > 0; ++i) {
      const std::optional<std::uint32_t> byte = in_.Take(8);
      if (!byte) {
        damage_ = "it ends before its last block";
        return;
      }
      out_.Put(static_cast<std::uint8_t>(*byte));
    }
  }

  // The two codes of a block of type 2, in dynamic_; false with the damage.
  bool ReadDynamicCodes() {
    const std::optional<std::uint32_t> literalCount = in_.Take(5);
    const std::optional<std::uint32_t> distanceCount = in_.Take(5);
    const std::optional<std::uint32_t> lengthCount = in_.Take(4);
    if (!lengthCount) return Ends();
    const unsigned literals = *literalCount + kFirstLengthSymbol;
    const unsigned distances = *distanceCount + 1;
    if (literals > kMostLiteralLengthCodes || distances > kMostDistanceCodes) {
      damage_ = "too many length or distance codes";
      return false;
    }
    std::array<std::uint8_t, kCodeLengthSymbols> codeLengths{};
    for (unsigned i = 0; i < *lengthCount + 4; ++i) {
      const std::optional<std::uint32_t> length = in_.Take(3);
      if (!length) return Ends();
      codeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(*length);
    }
    HuffmanCode lengthCode;
    if (!lengthCode.Build(codeLengths, HuffmanCode::Kind::kCodeLengths)) {
      damage_ = "code length code over-subscribed or incomplete";
      return false;
    }
    // Both codes' lengths come as one run, which a repeat may cross.
    std::array<std::uint8_t, kMostLiteralLengthCodes + kMostDistanceCodes> lengths{};
    const unsigned total = literals + distances;
    for (unsigned at = 0; at < total;) {
      const int symbol = lengthCode.Decode(in_);
      if (!Decoded(symbol, "bits of no code length")) return false;
      if (symbol < 16) {
        lengths[at++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      // 16 repeats the last length 3 to 6 times, 17 and 18 give 3 to 10 and
      // 11 to 138 zeros.
      if (symbol == 16 && at == 0) {
        damage_ = "repeat of no code length";
        return false;
      }
      const std::uint8_t repeated = symbol == 16 ? lengths[at - 1] : 0;
      const unsigned bits = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
      const std::optional<std::uint32_t> extra = in_.Take(bits);
      if (!extra) return Ends();
      const std::uint32_t count = *extra + (symbol == 18 ? 11 : 3);
      if (count > total - at) {
        damage_ = "code lengths repeat past the last";
        return false;
      }
      std::fill_n(lengths.begin() + at, count, repeated);
      at += count;
    }
    if (lengths[kEndOfBlock] == 0) {
      damage_ = "no end-of-block code";
      return false;
    }
    const std::span<const std::uint8_t> all(lengths.data(), total);
    if (!dynamic_.literalLengths.Build(all.first(literals), HuffmanCode::Kind::kSymbols) ||
        !dynamic_.distances.Build(all.subspan(literals), HuffmanCode::Kind::kSymbols)) {
      damage_ = "code lengths over-subscribed or incomplete";
      return false;
    }
    return true;
  }

  void CodedBlock(const BlockCodes& codes) {
    while (Room() > 0) {
      const int symbol = codes.literalLengths.Decode(in_);
      if (!Decoded(symbol, "bits of no literal or length")) return;
      if (symbol < static_cast<int>(kEndOfBlock)) {
        out_.Put(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == static_cast<int>(kEndOfBlock)) return;
      const unsigned lengthIndex = static_cast<unsigned>(symbol) - kFirstLengthSymbol;
      if (lengthIndex >= kLengthBase.size()) {
        damage_ = "length symbol out of range";
        return;
      }
      const std::optional<std::uint32_t> lengthBits = in_.Take(kLengthExtra[lengthIndex]);
      if (!lengthBits) {
        Ends();
        return;
      }
      const int distanceSymbol = codes.distances.Decode(in_);
      if (!Decoded(distanceSymbol, "bits of no distance")) return;
      if (static_cast<unsigned>(distanceSymbol) >= kDistanceBase.size()) {
        damage_ = "distance symbol out of range";
        return;
      }
      const std::optional<std::uint32_t> distanceBits =
          in_.Take(kDistanceExtra[static_cast<unsigned>(distanceSymbol)]);
      if (!distanceBits) {
        Ends();
        return;
      }
      const std::size_t distance =
          kDistanceBase[static_cast<unsigned>(distanceSymbol)] + *distanceBits;
      if (distance > out_.Written()) {
        damage_ = "distance too far back";
        return;
      }
      const std::uint64_t length = kLengthBase[lengthIndex] + *lengthBits;
      out_.Copy(distance, std::min(length, Room()));
    }
  }

  bool Ends() {
    damage_ = "it ends before its last block";
    return false;
  }

  // False, with the damage named, when a code gave no symbol: the data ended
  // (kDataEnd), or its bits match none of the code's (`noSymbol`).
  bool Decoded(int symbol, const char* noSymbol) {
    if (symbol >= 0) return true;
    if (symbol == kDataEnd) return Ends();
    damage_ = noSymbol;
    return false;
  }

  std::uint64_t limit_;
  BitInput in_;
  OutputWindow out_;
  BlockCodes dynamic_;
  std::string damage_;
};

}  // namespace

DecodeResult Inflate(std::uint64_t limit, const ReadCompressed& read, const WriteDecoded& write) {
  return Inflater(limit, read, write).Run();
}

}  // namespace zip_methods
