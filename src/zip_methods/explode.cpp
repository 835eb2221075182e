#include "zip_methods/explode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "zip_methods/canonical_code.h"
#include "zip_methods/decoder_io.h"

namespace zip_methods {

namespace {

constexpr std::uint16_t kBigWindowFlag = 0x0002;
constexpr std::uint16_t kLiteralTreeFlag = 0x0004;
constexpr unsigned kLongestCode = 16;
constexpr int kLiteralSymbols = 256;
constexpr int kLengthSymbols = 64;
constexpr int kDistanceSymbols = 64;
constexpr unsigned kLongLengthSymbol = 63;  // followed by 8 more bits of length

// One Shannon-Fano tree as the data describes it: a bit length per symbol.
// Codes are handed out from the longest length down, and within a length from
// the highest symbol down, each the one before plus 2^(16 - its length) in a
// 16-bit space; a code's bits go out from its most significant one. So the
// codes of one length are consecutive numbers.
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
  int Decode(BitInput& in) const { return code_.Decode(in); }

 private:
  using Code = CanonicalCode<kLongestCode, kLiteralSymbols>;

  bool Build(std::span<const std::uint8_t> lengths) {
    Code::PerLength perLength{};
    for (const std::uint8_t length : lengths) ++perLength[length];
    Code::PerLength first{};
    std::uint32_t next = 0;  // the next free code in the 16-bit space
    for (unsigned length = kLongestCode; length >= 1; --length) {
      const std::uint32_t step = 1u << (kLongestCode - length);
      if (perLength[length] == 0) continue;
      // Codes that do not start on a multiple of their step would share bits
      // with a longer one; codes past the space would wrap round.
      if (next % step != 0 || next + perLength[length] * step > (1u << kLongestCode)) return false;
      first[length] = next / step;
      next += perLength[length] * step;
    }
    code_.Assign(lengths, first, Code::Order::kHighestFirst);
    return true;
  }

  Code code_;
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
