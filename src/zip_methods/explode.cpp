#include "zip_methods/explode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "zip_methods/decoder_io.h"

namespace zip_methods {

namespace {

constexpr std::uint16_t kBigWindowFlag = 0x0002;
constexpr std::uint16_t kLiteralTreeFlag = 0x0004;
constexpr unsigned kLongestCode = 16;
constexpr unsigned kFastBits = 10;  // codes up to this length are found by one table look-up
constexpr int kLiteralSymbols = 256;
constexpr int kLengthSymbols = 64;
constexpr int kDistanceSymbols = 64;
constexpr unsigned kLongLengthSymbol = 63;  // followed by 8 more bits of length

constexpr int kNoCode = -1;   // the bits name no code of the tree
constexpr int kDataEnd = -2;  // the data ends inside the code

// One Shannon-Fano tree as the data describes it: a bit length per symbol.
// Codes are handed out from the longest length down, and within a length from
// the highest symbol down, each the one before plus 2^(16 - its length) in a
// 16-bit space; a code's bits go out from its most significant one. So the
// codes of one length are consecutive numbers, and a code is found by reading
// a bit at a time and checking the range of each length in turn.
class ShannonFanoTree {
 public:
  // Reads the description: a byte holding the number of bytes that follow
  // minus one, then bytes of (symbols at this length - 1) << 4 | (length - 1),
  // for the symbols in order. False when it does not describe every symbol
  // exactly once, or describes codes that overlap.
  bool Read(BitInput& in, int symbolCount) {
    const std::optional<std::uint32_t> bytes = in.Take(8);
    if (!bytes) return false;
    std::array<std::uint8_t, kLiteralSymbols> lengths{};
    int symbol = 0;
    for (std::uint32_t i = 0; i <= *bytes; ++i) {
      const std::optional<std::uint32_t> run = in.Take(8);
      if (!run) return false;
      const int count = static_cast<int>(*run >> 4) + 1;
      if (symbol + count > symbolCount) return false;
      for (int k = 0; k < count; ++k)
        lengths[symbol++] = static_cast<std::uint8_t>((*run & 0x0F) + 1);
    }
    return symbol == symbolCount && Build({lengths.data(), static_cast<std::size_t>(symbolCount)});
  }

  // The next symbol, kNoCode or kDataEnd.
  int Decode(BitInput& in) const {
    const unsigned ready = in.Fill(kLongestCode);
    const std::uint32_t bits = in.Peek();
    const std::uint16_t entry = fast_[bits & ((1u << kFastBits) - 1)];
    if (const unsigned length = entry & kLengthMask; length != 0) {
      if (length > ready) return kDataEnd;
      in.Drop(length);
      return entry >> kSymbolShift;
    }
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
      if (length > ready) return kDataEnd;
      code = code << 1 | (bits >> (length - 1) & 1);
      if (code - first_[length] < count_[length]) {  // unsigned: false below the range too
        in.Drop(length);
        return symbols_[offset_[length] + code - first_[length]];
      }
    }
    return kNoCode;
  }

 private:
  static constexpr unsigned kLengthMask = 0x1F;
  static constexpr unsigned kSymbolShift = 5;

  bool Build(std::span<const std::uint8_t> lengths) {
    std::array<std::uint32_t, kLongestCode + 1> perLength{};
    for (const std::uint8_t length : lengths) ++perLength[length];
    std::uint32_t next = 0;  // the next free code in the 16-bit space
    std::uint32_t offset = 0;
    for (unsigned length = kLongestCode; length >= 1; --length) {
      const std::uint32_t step = 1u << (kLongestCode - length);
      if (perLength[length] == 0) continue;
      // Codes that do not start on a multiple of their step would share bits
      // with a longer one; codes past the space would wrap round.
      if (next % step != 0 || next + perLength[length] * step > (1u << kLongestCode)) return false;
      first_[length] = next / step;
      count_[length] = perLength[length];
      offset_[length] = offset;
      std::uint32_t at = offset;
      for (int symbol = static_cast<int>(lengths.size()) - 1; symbol >= 0; --symbol) {
        if (lengths[symbol] == length) symbols_[at++] = static_cast<std::uint16_t>(symbol);
      }
      offset += perLength[length];
      next += perLength[length] * step;
    }
    FillFastTable();
    return true;
  }

  void FillFastTable() {
    fast_.fill(0);
    for (unsigned length = 1; length <= kFastBits; ++length) {
      for (std::uint32_t k = 0; k < count_[length]; ++k) {
        const std::uint32_t pattern = Reversed(first_[length] + k, length);
        const auto entry =
            static_cast<std::uint16_t>(symbols_[offset_[length] + k] << kSymbolShift | length);
        for (std::uint32_t high = 0; high < (1u << (kFastBits - length)); ++high) {
          fast_[pattern | high << length] = entry;
        }
      }
    }
  }

  static std::uint32_t Reversed(std::uint32_t code, unsigned length) {
    std::uint32_t reversed = 0;
    for (unsigned i = 0; i < length; ++i) reversed |= (code >> i & 1) << (length - 1 - i);
    return reversed;
  }

  std::array<std::uint16_t, 1u << kFastBits>
      fast_{};  // symbol << 5 | length; length 0: look further
  std::array<std::uint32_t, kLongestCode + 1> first_{};
  std::array<std::uint32_t, kLongestCode + 1> count_{};
  std::array<std::uint32_t, kLongestCode + 1> offset_{};
  std::array<std::uint16_t, kLiteralSymbols>
      symbols_{};  // by length from the longest, each highest first
};

std::string CodeDamage(int symbol) {
  return symbol == kNoCode ? "imploded data names no code" : std::string();
}

}  // namespace

ImplodeSettings ImplodeSettingsFromFlags(std::uint16_t flags) {
  return {.bigWindow = (flags & kBigWindowFlag) != 0,
          .literalTree = (flags & kLiteralTreeFlag) != 0};
}

DecodeResult Explode(ImplodeSettings settings, std::uint64_t size, const ReadCompressed& read,
                     const WriteDecoded& write) {
  BitInput in(read);
  DecodeResult result;
  ShannonFanoTree literals;
  ShannonFanoTree lengths;
  ShannonFanoTree distances;
  if ((settings.literalTree && !literals.Read(in, kLiteralSymbols)) ||
      !lengths.Read(in, kLengthSymbols) || !distances.Read(in, kDistanceSymbols)) {
    result.damage = "imploded data has damaged trees";
    result.unusedBytes = in.UnusedBytes();
    return result;
  }
  const unsigned lowDistanceBits = settings.bigWindow ? 7 : 6;
  const unsigned minMatch = settings.literalTree ? 3 : 2;
  OutputWindow out(write);
  while (out.Written() < size) {
    const std::optional<std::uint32_t> isLiteral = in.Take(1);
    if (!isLiteral) break;
    if (*isLiteral != 0) {
      int literal = 0;
      if (settings.literalTree) {
        literal = literals.Decode(in);
      } else if (const std::optional<std::uint32_t> raw = in.Take(8)) {
        literal = static_cast<int>(*raw);
      } else {
        literal = kDataEnd;
      }
      if (literal < 0) {
        result.damage = CodeDamage(literal);
        break;
      }
      out.Put(static_cast<std::uint8_t>(literal));
      continue;
    }
    const std::optional<std::uint32_t> low = in.Take(lowDistanceBits);
    const int high = low ? distances.Decode(in) : kDataEnd;
    const int lengthSymbol = high >= 0 ? lengths.Decode(in) : high;
    if (lengthSymbol < 0) {
      result.damage = CodeDamage(lengthSymbol);
      break;
    }
    std::uint64_t length = static_cast<std::uint64_t>(lengthSymbol) + minMatch;
    if (static_cast<unsigned>(lengthSymbol) == kLongLengthSymbol) {
      const std::optional<std::uint32_t> more = in.Take(8);
      if (!more) break;
      length += *more;
    }
    const std::size_t distance = (static_cast<std::size_t>(high) << lowDistanceBits | *low) + 1;
    out.Copy(distance, std::min(length, size - out.Written()));
  }
  out.Flush();
  result.written = out.Written();
  result.unusedBytes = in.UnusedBytes();
  return result;
}

}  // namespace zip_methods
