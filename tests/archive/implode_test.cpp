// Imploded members: the writer's encoder against artzip's decoder in all four
// modes, over the shared inputs and sizes around the windows and the tree
// limits; damaged data; and the system's unzip and 7-Zip on what the encoder
// makes.
#include <gtest/gtest.h>

#include <string>

#include "tests/archive/archive_test_support.h"
#include "tests/tools/unzip_runner.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/implode_encoder.h"
#include "tools/zip/zip_writer.h"
#include "zip_methods/explode.h"

namespace archive_test {
namespace {

using zip_methods::DecodeResult;

struct Mode {
  const char* name;
  tools::ImplodeOptions options;
};

constexpr Mode kModes[] = {{"8k_literal_tree", {.bigWindow = true, .literalTree = true}},
                           {"8k_plain_literals", {.bigWindow = true, .literalTree = false}},
                           {"4k_literal_tree", {.bigWindow = false, .literalTree = true}},
                           {"4k_plain_literals", {.bigWindow = false, .literalTree = false}}};

struct Exploded {
  Bytes output;
  DecodeResult result;
};

// Explodes `packed` handed over in small pieces, so that the decoder's reads
// and writes cross chunk borders.
Exploded Explode(const Bytes& packed, const tools::ImplodeOptions& options, std::uint64_t size) {
  Exploded exploded;
  std::size_t next = 0;
  const auto read = [&](std::span<std::uint8_t> area) {
    const std::size_t count = std::min<std::size_t>({area.size(), packed.size() - next, 1000});
    std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(next), count, area.begin());
    next += count;
    return count;
  };
  const auto write = [&](std::span<const std::uint8_t> bytes) {
    exploded.output.insert(exploded.output.end(), bytes.begin(), bytes.end());
  };
  const std::uint16_t flags = tools::ImplodeFlags(options);
  exploded.result =
      zip_methods::Explode(zip_methods::ImplodeSettingsFromFlags(flags), size, read, write);
  return exploded;
}

// A block of `size` random bytes twice: a repeat at exactly that distance.
Bytes Twice(std::size_t size) {
  Bytes block = zip_test::RandomBytes(size, 256, static_cast<std::uint32_t>(size));
  block.insert(block.end(), block.begin(), block.end());
  return block;
}

// Byte i as often as the i-th Fibonacci number: Huffman would give the rarest
// codes of more than 16 bits, the longest a tree can describe.
Bytes FibonacciCounts() {
  Bytes data;
  std::uint64_t a = 1;
  std::uint64_t b = 1;
  for (int symbol = 0; symbol < 26; ++symbol) {
    data.insert(data.end(), a, static_cast<std::uint8_t>(symbol * 7));
    const std::uint64_t sum = a + b;
    a = b;
    b = sum;
  }
  zip_test::Random random(3);
  for (std::size_t i = data.size() - 1; i > 0; --i)
    std::swap(data[i], data[random.Below(static_cast<std::uint32_t>(i + 1))]);
  return data;
}

std::vector<zip_test::Input> ImplodeInputs() {
  std::vector<zip_test::Input> inputs = zip_test::Inputs();
  for (const std::size_t size : {4095, 4096, 4097, 8191, 8192, 8193}) {
    inputs.push_back({"twice_" + std::to_string(size), Twice(size)});
  }
  inputs.push_back({"fibonacci_counts", FibonacciCounts()});
  // Repeats of every length from 2 to past the longest one pair can carry.
  Bytes lengths;
  for (std::size_t length = 2; length < 340; ++length) {
    const Bytes block = zip_test::RandomBytes(length, 256, static_cast<std::uint32_t>(length));
    lengths.insert(lengths.end(), block.begin(), block.end());
    lengths.insert(lengths.end(), block.begin(), block.end());
  }
  inputs.push_back({"every_length", lengths});
  return inputs;
}

TEST(ImplodeTest, EveryInputComesBackInEveryMode) {
  for (const Mode& mode : kModes) {
    for (const zip_test::Input& input : ImplodeInputs()) {
      SCOPED_TRACE(std::string(mode.name) + " " + input.name);
      const Bytes packed = tools::Implode(input.data, mode.options);
      const Exploded exploded = Explode(packed, mode.options, input.data.size());
      EXPECT_EQ(exploded.result.damage, "");
      EXPECT_EQ(exploded.result.unusedBytes, 0u);
      EXPECT_EQ(exploded.result.written, input.data.size());
      EXPECT_TRUE(exploded.output == input.data);
    }
  }
}

// The decoder gathers its output in a 64 KiB ring, which wraps independently
// of the window. Bytes that repeat what lies one window back (the farthest a
// copy reaches) after a lead-in of random ones make the encoder copy the
// longest length again and again from the lead-in's end on; the lead-in's
// length lines those copies up so that one ends exactly at the ring's end,
// and the ones behind it read back across that end.
Bytes RingEdgeInput(const tools::ImplodeOptions& options) {
  constexpr std::size_t kRingSize = std::size_t{1} << 16;
  const std::size_t window = options.bigWindow ? 8192 : 4096;
  const std::size_t longest = (options.literalTree ? 3 : 2) + 63 + 255;
  const std::size_t leadIn = window + (kRingSize - window) % longest;
  Bytes data = zip_test::RandomBytes(leadIn, 256, 21);
  // A last lead-in byte equal to the one a window before it would start the
  // copies a byte early.
  if (data[leadIn - 1] == data[leadIn - 1 - window]) data[leadIn - 1] ^= 1;
  while (data.size() < 2 * kRingSize + window) data.push_back(data[data.size() - window]);
  return data;
}

TEST(ImplodeTest, CopiesEndingAtTheOutputRingsEdgeAndReadingAcrossIt) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const Bytes data = RingEdgeInput(mode.options);
    const Exploded exploded =
        Explode(tools::Implode(data, mode.options), mode.options, data.size());
    EXPECT_EQ(exploded.result.damage, "");
    EXPECT_EQ(exploded.result.written, data.size());
    EXPECT_TRUE(exploded.output == data);
  }
}

TEST(ImplodeTest, RepeatsShrinkTheData) {
  const Bytes text = zip_test::Text(50000, 4);
  for (const Mode& mode : kModes) {
    EXPECT_LT(tools::Implode(text, mode.options).size(), text.size() / 2) << mode.name;
  }
}

// Cut anywhere, the data gives a prefix of the original and stops; flipped
// anywhere, it stops or gives bytes, never more than the stated size.
TEST(ImplodeTest, DamagedDataStopsWithinTheStatedSize) {
  const Bytes text = zip_test::Text(3000, 8);
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const Bytes packed = tools::Implode(text, mode.options);
    for (std::size_t cut = 0; cut < packed.size(); cut += 7) {
      const Exploded exploded =
          Explode(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)),
                  mode.options, text.size());
      ASSERT_LT(exploded.output.size(), text.size()) << "cut at " << cut;
      EXPECT_TRUE(std::equal(exploded.output.begin(), exploded.output.end(), text.begin()))
          << "cut at " << cut;
    }
    for (std::size_t at = 0; at < packed.size(); at += 5) {
      Bytes flipped = packed;
      flipped[at] ^= 0x5A;
      EXPECT_LE(Explode(flipped, mode.options, text.size()).output.size(), text.size());
    }
  }
}

TEST(ImplodeTest, TreesThatDescribeNoCodeAreDamage) {
  const tools::ImplodeOptions plain{.bigWindow = true, .literalTree = false};
  const Bytes wholeLength = {0x03, 0xF5, 0xF5, 0xF5, 0xF5};  // 64 symbols of 6 bits
  // Tree bytes are (symbols - 1) << 4 | (length - 1), behind their count - 1.
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"too_few_symbols", {0x02, 0xF5, 0xF5, 0xF5}},
      {"too_many_symbols", {0x04, 0xF5, 0xF5, 0xF5, 0xF5, 0x00}},
      // 16 codes of 5 bits and 48 of 6 need more than the 16-bit space.
      {"codes_overflow", {0x03, 0xF4, 0xF5, 0xF5, 0xF5}},
      // 63 codes of 16 bits, then a 1-bit code that does not start on its boundary.
      {"overlapping_codes", {0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xEF}},
      {"cut_in_a_tree", {0x03, 0xF5}},
  };
  for (const auto& c : cases) {
    for (const bool inDistanceTree : {false, true}) {
      SCOPED_TRACE(std::string(c.name) +
                   (inDistanceTree ? " in the distance tree" : " in the length tree"));
      Bytes data = inDistanceTree ? wholeLength : Bytes{};
      data.insert(data.end(), c.data.begin(), c.data.end());
      const Exploded exploded = Explode(data, plain, 100);
      EXPECT_EQ(exploded.result.damage, "imploded data has damaged trees");
      EXPECT_TRUE(exploded.output.empty());
    }
  }
}

// The system's unzip and 7-Zip, where installed, read every mode.
TEST(ImplodeCrossCheckTest, UnzipAndSevenZipAcceptTheMembers) {
  SKIP_WITHOUT_UNZIP();
  std::vector<tools::ZipEntry> entries;
  for (const Mode& mode : kModes) {
    for (const char* name : {"text_20k", "long_run", "all_byte_values", "empty"}) {
      entries.push_back({.name = std::string(mode.name).substr(0, 8) + "/" + name,
                         .data = zip_test::InputNamed(name).data,
                         .method = tools::kMethodImploded,
                         .flags = tools::ImplodeFlags(mode.options),
                         .pathName = true});
    }
    entries.push_back({.name = std::string(mode.name).substr(0, 8) + "/twice_8192",
                       .data = Twice(8192),
                       .method = tools::kMethodImploded,
                       .flags = tools::ImplodeFlags(mode.options),
                       .pathName = true});
  }
  const test_support::TempFolder folder;
  const std::string path = zip_test::WriteTempArchive(folder, tools::WriteZip(entries));
  const zip_test::CommandResult unzip = zip_test::UnzipTest(path);
  EXPECT_EQ(unzip.exitCode, 0) << zip_test::AsText(unzip.output);
  for (const tools::ZipEntry& entry : entries) {
    EXPECT_TRUE(zip_test::UnzipPrint(path, entry.name).output == entry.data) << entry.name;
  }
  if (access("/usr/bin/7zz", X_OK) == 0) {
    const zip_test::CommandResult sevenZip = zip_test::Run("/usr/bin/7zz t '" + path + "' 2>&1");
    EXPECT_EQ(sevenZip.exitCode, 0) << zip_test::AsText(sevenZip.output);
  }
}

}  // namespace
}  // namespace archive_test
