// A prefix code whose codes of each length are consecutive numbers, as both
// Deflate's Huffman codes and Implode's Shannon-Fano trees are: how each
// decoder hands the codes out (and which lengths it accepts) is its own; the
// finding of a code in the bits is this one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "zip_methods/decoder_io.h"

namespace zip_methods {

inline constexpr int kNoCode = -1;   // the bits name no code
inline constexpr int kDataEnd = -2;  // the data ends inside the code

// Codes up to `LongestCode` bits long for up to `SymbolCount` symbols; a
// code's bits come most significant first. A code is found by one table
// look-up when it is short, else by reading a bit at a time and checking the
// range of each length in turn.
template <unsigned LongestCode, std::size_t SymbolCount>
class CanonicalCode {
 public:
  using PerLength = std::array<std::uint32_t, LongestCode + 1>;
  enum class Order { kLowestFirst, kHighestFirst };

  // Takes the bit length of each symbol (0: the symbol has no code). The codes
  // of a length run from first[length] up, one for each symbol of that length
  // taken in `order`. The caller has checked that they neither overlap nor
  // leave the code space.
  void Assign(std::span<const std::uint8_t> lengths, const PerLength& first, Order order) {
    count_.fill(0);
    for (const std::uint8_t length : lengths) ++count_[length];
    count_[0] = 0;
    first_ = first;
    std::uint32_t offset = 0;
    for (unsigned length = 1; length <= LongestCode; ++length) {
      offset_[length] = offset;
      offset += count_[length];
    }
    PerLength at = offset_;
    const auto place = [&](std::size_t symbol) {
      if (lengths[symbol] != 0)
        symbols_[at[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    };
    if (order == Order::kLowestFirst) {
      for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) place(symbol);
    } else {
      for (std::size_t symbol = lengths.size(); symbol-- > 0;) place(symbol);
    }
    FillFastTable();
  }

  // The next symbol, kNoCode or kDataEnd.
  int Decode(BitInput& in) const {
    const unsigned ready = in.Fill(LongestCode);
    const std::uint32_t bits = in.Peek();
    const std::uint16_t entry = fast_[bits & ((1u << kFastBits) - 1)];
    if (const unsigned length = entry & kLengthMask; length != 0) {
      if (length > ready) return kDataEnd;
      in.Drop(length);
      return entry >> kSymbolShift;
    }
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= LongestCode; ++length) {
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
  static constexpr unsigned kFastBits = 10;  // codes up to this length take one look-up
  static constexpr unsigned kLengthMask = 0x1F;
  static constexpr unsigned kSymbolShift = 5;
  static_assert(LongestCode <= kLengthMask && LongestCode <= 32);
  static_assert(((SymbolCount - 1) << kSymbolShift | kLengthMask) <= 0xFFFF);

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

  std::array<std::uint16_t, 1u << kFastBits> fast_{};  // symbol << 5 | length; 0: look further
  PerLength first_{};
  PerLength count_{};
  PerLength offset_{};
  std::array<std::uint16_t, SymbolCount> symbols_{};  // by length, each in the code's order
};

}  // namespace zip_methods
