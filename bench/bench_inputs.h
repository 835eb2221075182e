// Member contents for the benchmarks, all from fixed seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/bit_writer.h"
#include "tools/zip/zip_writer.h"

namespace bench {

// Varied text: chunks of made-up prose, each with its own vocabulary, so that a
// long member keeps refilling the decoders' tables the way a shelf of different
// articles would.
inline std::vector<std::uint8_t> VariedText(std::size_t size) {
  constexpr std::size_t kChunk = 256 * 1024;
  std::vector<std::uint8_t> text;
  text.reserve(size);
  for (std::uint32_t seed = 1; text.size() < size; ++seed) {
    const std::vector<std::uint8_t> chunk =
        zip_test::Text(std::min(kChunk, size - text.size()), seed);
    text.insert(text.end(), chunk.begin(), chunk.end());
  }
  return text;
}

// Bytes shaped like a DOS program: stretches of machine code (a few hundred
// instruction patterns with varying operands), tables of ascending 16-bit
// offsets, zero padding and message text, in an order that changes.
inline std::vector<std::uint8_t> ProgramBytes(std::size_t size) {
  zip_test::Random random(2024);
  std::vector<std::vector<std::uint8_t>> patterns(300);
  for (std::vector<std::uint8_t>& pattern : patterns) {
    for (std::uint32_t n = 1 + random.Below(5); n > 0; --n) {
      pattern.push_back(static_cast<std::uint8_t>(random.Below(4) == 0 ? random.Next()
                                                                       : random.Below(64) + 0x80));
    }
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size + 4096);
  std::uint32_t textSeed = 1;
  while (bytes.size() < size) {
    const std::size_t stretch = 256 + random.Below(4096);
    const std::size_t end = bytes.size() + stretch;
    switch (random.Below(8)) {
      case 0:  // zero padding
        bytes.resize(end, 0);
        break;
      case 1: {  // a table of offsets
        std::uint32_t offset = random.Below(0x4000);
        while (bytes.size() < end) {
          offset += 2 + random.Below(40);
          bytes.push_back(static_cast<std::uint8_t>(offset));
          bytes.push_back(static_cast<std::uint8_t>(offset >> 8));
        }
        break;
      }
      case 2: {  // messages
        const std::vector<std::uint8_t> text = zip_test::Text(stretch, textSeed++);
        bytes.insert(bytes.end(), text.begin(), text.end());
        break;
      }
      default:  // code: common patterns far more often than rare ones, each with an operand
        while (bytes.size() < end) {
          const std::vector<std::uint8_t>& pattern = patterns[random.Below(1 + random.Below(300))];
          bytes.insert(bytes.end(), pattern.begin(), pattern.end());
          if (random.Below(2) == 0) bytes.push_back(static_cast<std::uint8_t>(random.Below(16)));
        }
        break;
    }
  }
  bytes.resize(size);
  return bytes;
}

// A shrunk member of `size` data bytes that is nothing but partial clears: the
// code 'a', then 256,2 pairs, each after the literal 'b' when `literals` is set.
// Every clear finds the table as good as empty.
inline tools::ZipEntry ClearFloodMember(std::string_view name, std::size_t size, bool literals) {
  constexpr int kWidth = 9;
  const std::size_t groupBits = (literals ? 3 : 2) * kWidth;
  tools::ZipEntry entry{.name = std::string(name), .method = tools::kMethodShrunk};
  tools::BitWriter writer;
  writer.Write('a', kWidth);
  entry.data.push_back('a');
  for (std::size_t bits = kWidth; bits + groupBits <= 8 * size; bits += groupBits) {
    if (literals) {
      writer.Write('b', kWidth);
      entry.data.push_back('b');
    }
    writer.Write(256, kWidth);
    writer.Write(2, kWidth);
  }
  entry.rawData = writer.Finish();
  return entry;
}

}  // namespace bench
