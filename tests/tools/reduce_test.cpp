// Debian's unzip is built without the unreducing method, so the decoding side
// of these members is checked by the round trips through the project's own
// decoder; here the layout of the follower sets and the use of both layers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/reduce_encoder.h"

namespace {

// The follower sets at the head of a reduced member, indexed by the previous
// symbol: read for 255 down to 0, each a 6-bit count and that many bytes.
std::vector<std::vector<uint8_t>> ReadFollowerSets(const std::vector<uint8_t>& packed) {
  size_t bit = 0;
  auto read = [&](int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i, ++bit) value |= ((packed.at(bit / 8) >> (bit % 8)) & 1u) << i;
    return value;
  };
  std::vector<std::vector<uint8_t>> sets(256);
  for (int s = 255; s >= 0; --s) {
    for (uint32_t count = read(6); count > 0; --count) {
      sets[s].push_back(static_cast<uint8_t>(read(8)));
    }
  }
  return sets;
}

// Byte pairs x, x + 128 with x random below 128: each x is always followed by
// x + 128, while what follows x + 128 is spread over 128 values.
std::vector<uint8_t> PairedBytes(size_t pairs) {
  std::vector<uint8_t> data;
  zip_test::Random random(31);
  for (size_t i = 0; i < pairs; ++i) {
    const uint8_t x = static_cast<uint8_t>(random.Below(128));
    data.push_back(x);
    data.push_back(static_cast<uint8_t>(x + 128));
  }
  return data;
}

TEST(Reduce, FollowerSetsHoldEachSymbolsLikelyFollowers) {
  const size_t pairs = 4096;
  const std::vector<uint8_t> data = PairedBytes(pairs);
  for (int factor = 1; factor <= 4; ++factor) {
    SCOPED_TRACE(factor);
    const std::vector<uint8_t> packed = tools::Reduce(data, factor);
    const auto sets = ReadFollowerSets(packed);
    // Repeats found by chance add their length and distance bytes to the
    // statistics, so only the leading follower is certain; 0 also follows the
    // escape of a literal 90h (x = 10h) and is left out.
    for (int x = 1; x < 128; ++x) {
      ASSERT_FALSE(sets[x].empty()) << "set " << x;
      EXPECT_EQ(sets[x][0], x + 128) << "set " << x;
    }
    // After x + 128 any of 128 bytes comes next: no follower earns its place.
    int setsAfterHighBytes = 0;
    for (int y = 128; y < 256; ++y) setsAfterHighBytes += sets[y].empty() ? 0 : 1;
    EXPECT_LT(setsAfterHighBytes, 16);
    // Coded with the sets, every x costs a flag and a 1-bit index instead of
    // the 8 bits of a plain literal: about 5300 bytes against 8384.
    const size_t plainLiteralBytes = 256 * 6 / 8 + 2 * pairs;
    EXPECT_LT(packed.size(), plainLiteralBytes * 3 / 4);
  }
}

// Both layers at work on redundant data, with every factor's window.
TEST(Reduce, CompressesRepetitiveData) {
  const struct {
    const char* input;
    double maxRatio;
  } cases[] = {{"text_1m", 0.5}, {"text_20k", 0.5}, {"long_run", 0.01}, {"table_fills", 0.55}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> data = zip_test::InputNamed(c.input).data;
    for (int factor = 1; factor <= 4; ++factor) {
      SCOPED_TRACE(std::string(c.input) + " factor " + std::to_string(factor));
      EXPECT_LT(static_cast<double>(tools::Reduce(data, factor).size()), c.maxRatio * data.size());
    }
  }
}

TEST(Reduce, RejectsFactorsOutsideOneToFour) {
  const std::vector<uint8_t> data = {1, 2, 3};
  EXPECT_THROW(tools::Reduce(data, 0), std::invalid_argument);
  EXPECT_THROW(tools::Reduce(data, 5), std::invalid_argument);
}

}  // namespace
