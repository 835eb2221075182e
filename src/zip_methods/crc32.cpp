#include "zip_methods/crc32.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zip_methods {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320;  // x^32 + x^26 + ... + 1, bits reflected

// The remainder of each four-bit value, for the CRC half a byte at a time: a
// table of 64 bytes rather than a kilobyte, which matters in the page's
// download more than the speed of the bytes the folding leaves.
constexpr std::array<std::uint32_t, 16> kNibbleTable = [] {
  std::array<std::uint32_t, 16> table{};
  for (std::uint32_t value = 0; value < table.size(); ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 4; ++bit) crc = crc & 1 ? kPolynomial ^ crc >> 1 : crc >> 1;
    table[value] = crc;
  }
  return table;
}();

uint32_t TableCrc32(std::span<const uint8_t> data, uint32_t previous) {
  uint32_t crc = ~previous;
  for (const uint8_t byte : data) {
    crc ^= byte;
    crc = kNibbleTable[crc & 0x0F] ^ crc >> 4;
    crc = kNibbleTable[crc & 0x0F] ^ crc >> 4;
  }
  return ~crc;
}

#if defined(__x86_64__)

// Where the processor multiplies without carries, the data is folded instead:
// a 16-byte block A, taken as a polynomial, is replaced by A * x^d mod P and
// added to the block d bits further on, which leaves the remainder of the whole
// unchanged. Four blocks are folded 64 bytes on at a time, then into one, and
// the table-driven CRC finishes the 16 bytes left and the tail. The two halves
// of A are multiplied by x^(d+64) mod P and x^d mod P; with the bit order
// reflected as the CRC reads it, each constant is x^(e-1) mod P reversed into
// the top 32 bits of a 64-bit word.
constexpr uint64_t kFold512Low = 0x653D982200000000;   // e = 512 + 64
constexpr uint64_t kFold512High = 0xCAD38E8F00000000;  // e = 512
constexpr uint64_t kFold128Low = 0x65673B4600000000;   // e = 128 + 64
constexpr uint64_t kFold128High = 0x9BA54C6F00000000;  // e = 128
constexpr size_t kBlock = 16;
constexpr size_t kFoldedSpan = 4 * kBlock;

[[gnu::target("pclmul,sse2")]] __m128i Fold(__m128i block, __m128i next, __m128i constants) {
  const __m128i low = _mm_clmulepi64_si128(block, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(block, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

[[gnu::target("pclmul,sse2")]] __m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// For at least kFoldedSpan bytes.
[[gnu::target("pclmul,sse2")]] uint32_t FoldedCrc32(std::span<const uint8_t> data,
                                                    uint32_t previous) {
  const uint8_t* at = data.data();
  const uint8_t* const end = at + data.size();
  const __m128i by512 =
      _mm_set_epi64x(static_cast<long long>(kFold512High), static_cast<long long>(kFold512Low));
  const __m128i by128 =
      _mm_set_epi64x(static_cast<long long>(kFold128High), static_cast<long long>(kFold128Low));
  // The register as the CRC starts it goes into the first four bytes.
  __m128i b0 = _mm_xor_si128(Load(at), _mm_cvtsi32_si128(static_cast<int>(~previous)));
  __m128i b1 = Load(at + kBlock);
  __m128i b2 = Load(at + 2 * kBlock);
  __m128i b3 = Load(at + 3 * kBlock);
  for (at += kFoldedSpan; end - at >= static_cast<ptrdiff_t>(kFoldedSpan); at += kFoldedSpan) {
    b0 = Fold(b0, Load(at), by512);
    b1 = Fold(b1, Load(at + kBlock), by512);
    b2 = Fold(b2, Load(at + 2 * kBlock), by512);
    b3 = Fold(b3, Load(at + 3 * kBlock), by512);
  }
  __m128i folded = Fold(Fold(Fold(b0, b1, by128), b2, by128), b3, by128);
  for (; end - at >= static_cast<ptrdiff_t>(kBlock); at += kBlock) {
    folded = Fold(folded, Load(at), by128);
  }
  // The folded block stands for everything before the tail, the starting
  // register included: the table CRC goes on from a register of zero.
  uint8_t rest[kBlock * 2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), folded);
  const auto tail = static_cast<size_t>(end - at);
  std::copy(at, end, rest + kBlock);
  return TableCrc32({rest, kBlock + tail}, 0xFFFFFFFF);
}

#endif

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t previous) {
#if defined(__x86_64__)
  static const bool folding = __builtin_cpu_supports("pclmul");
  if (folding && data.size() >= kFoldedSpan) return FoldedCrc32(data, previous);
#endif
  return TableCrc32(data, previous);
}

}  // namespace zip_methods
