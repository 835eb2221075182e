#include "archive/unreduce.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_pool.h"
#include "tests/archive/archive_test_support.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

Extraction Unreduce(int factor, const Bytes& data, std::uint32_t size,
                    std::size_t destination = kArticleBufferSize) {
  tools::ZipEntry member = RawMember("R.TXT", static_cast<std::uint16_t>(factor + 1), data);
  member.data.assign(size, 0);  // the writer takes the uncompressed size from here
  return Extract(tools::WriteZip({member}), "R.TXT", destination);
}

// Distinct bytes without the escape 90h.
Bytes Plain(std::size_t count) {
  Bytes bytes;
  for (std::size_t i = 0; bytes.size() < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(i * 37 + i / 256);
    if (byte != 0x90) bytes.push_back(byte);
  }
  return bytes;
}

// What a copy of `length` bytes from `distance` back makes of `output`.
void Copy(Bytes& output, std::size_t distance, std::size_t length) {
  for (std::size_t n = 0; n < length; ++n) {
    output.push_back(output.size() >= distance ? output[output.size() - distance] : 0);
  }
}

class UnreduceTest : public ArchiveTest {};

struct SymbolCase {
  const char* what;
  int factor;
  Bytes symbols;
  Bytes expected;
};

TEST_F(UnreduceTest, ExpandsEscapesAndCopies) {
  Bytes zeros(135, 0);
  // clang-format off
  const std::vector<SymbolCase> cases = {
      {"90h,00h is a literal 90h", 1, {'a', 0x90, 0x00, 'b'}, {'a', 0x90, 'b'}},
      {"long length, distance 1, before the start: zeros", 1, {0x90, 0x7F, 0x05, 0x00}, zeros},
      {"a copy longer than its distance repeats itself", 1, {'x', 'y', 0x90, 0x02, 0x01},
       {'x', 'y', 'x', 'y', 'x', 'y', 'x'}},
      {"a copy reaching before the start takes zeros first", 2, {'A', 'B', 0x90, 0x02, 0x04},
       {'A', 'B', 0, 0, 0, 'A', 'B'}},
  };
  // clang-format on
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Extraction result = Unreduce(c.factor, ReducedData({}, Literals(c.symbols)),
                                       static_cast<std::uint32_t>(c.expected.size()));
    EXPECT_FALSE(result.exitCode);
    EXPECT_EQ(result.output, c.expected);
  }
}

TEST_F(UnreduceTest, EachFactorReachesItsLongestCopyAndFarthestDistance) {
  struct Range {
    int factor;
    std::uint8_t lengthMask;
    std::size_t farthest;
  };
  for (const Range range :
       {Range{1, 0x7F, 512}, Range{2, 0x3F, 1024}, Range{3, 0x1F, 2048}, Range{4, 0x0F, 4096}}) {
    SCOPED_TRACE(range.factor);
    Bytes symbols = Plain(5000);
    Bytes expected = symbols;
    // Longest and farthest: every length bit, 255 more, every distance bit.
    symbols.insert(symbols.end(), {0x90, 0xFF, 0xFF, 0xFF});
    Copy(expected, range.farthest, range.lengthMask + 255 + 3);
    // Shortest, from the nearest byte: length 1 (+3), distance 1.
    symbols.insert(symbols.end(), {0x90, 0x01, 0x00, '!'});
    Copy(expected, 1, 4);
    expected.push_back('!');
    const Extraction result = Unreduce(range.factor, ReducedData({}, Literals(symbols)),
                                       static_cast<std::uint32_t>(expected.size()), 20000);
    EXPECT_EQ(result.output, expected);
  }
}

TEST_F(UnreduceTest, FactorFourCopiesFromDistance3857) {
  Bytes symbols = Plain(4000);
  Bytes expected = symbols;
  symbols.insert(symbols.end(), {0x90, 0xF2, 0x10});
  Copy(expected, 0xF00 + 0x10 + 1, 2 + 3);
  const Extraction result = Unreduce(4, ReducedData({}, Literals(symbols)),
                                     static_cast<std::uint32_t>(expected.size()), 20000);
  EXPECT_EQ(result.output, expected);
}

TEST_F(UnreduceTest, FollowerSetsOfCountZeroOneAndThirtyTwo) {
  Bytes thirtyTwo;
  for (std::uint8_t i = 0; i < 32; ++i) thirtyTwo.push_back(static_cast<std::uint8_t>('A' + i));
  const std::vector<FollowerSet> sets = {{0, thirtyTwo}, {'A', {'q'}}};
  const std::vector<Field> fields = {
      {0, 1},   {31, 5},   // after 0: follower 31, "`"; its set is empty: a plain literal follows
      {0, 8},              // 0 without a flag bit
      {0, 1},   {0, 5},    // after 0: follower 0, "A"
      {0, 1},   {0, 1},    // after "A" (one follower): flag 0 and a one-bit index, "q"
      {'z', 8},            // after "q" (empty): plain
      {'A', 8},            // after "z" (empty): plain
      {1, 1},   {'!', 8},  // after "A": flag 1, a literal
  };
  const Bytes expected = {'`', 0, 'A', 'q', 'z', 'A', '!'};
  const Extraction result =
      Unreduce(1, ReducedData(sets, fields), static_cast<std::uint32_t>(expected.size()));
  EXPECT_EQ(result.output, expected);
}

TEST_F(UnreduceTest, EachReducedMemberWritesThreeLinesWithThePoolFigures) {
  const std::uint32_t free = platform::MemAvail();
  const std::uint32_t held = free - 2 * 16384 - 8704 - 4096;
  const Bytes data = ReducedData({}, Literals({'h', 'i'}));
  tools::ZipEntry member = RawMember("R.TXT", 3, data, {'h', 'i'});
  const Extraction result = Extract(tools::WriteZip({member, member}), "R.TXT");
  const std::string lines = "B4 Followers" + std::to_string(held) + "\n" + "B4 CleanUp UnReduce " +
                            std::to_string(held + 8704) + "\n" + "After CleanUp UnReduce " +
                            std::to_string(held + 8704 + 4096) + "\n";
  EXPECT_EQ(result.console, lines + lines);
  EXPECT_EQ(result.output, (Bytes{'h', 'i', 'h', 'i'}));
}

TEST_F(UnreduceTest, ReadsTheNextHeaderRightBehindTheMember) {
  const Bytes text(3000, 'r');
  std::vector<tools::ZipEntry> entries;
  for (std::uint16_t method = 2; method <= 5; ++method)
    entries.push_back({.name = "R.TXT", .data = text, .method = method});
  const Extraction result = Extract(tools::WriteZip(entries), "R.TXT", 4 * text.size());
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Bytes(4 * text.size(), 'r'));
}

struct DamagedCase {
  const char* what;
  Bytes data;
  std::uint32_t size;
  Bytes expected;
};

TEST_F(UnreduceTest, DamagedMembersStopCleanlyAndTheWalkGoesOn) {
  Bytes forty;
  for (std::uint8_t i = 0; i < 40; ++i) forty.push_back(static_cast<std::uint8_t>('0' + i));
  // clang-format off
  const std::vector<DamagedCase> cases = {
      {"a size far beyond the data: stops where the data ends",
       ReducedData({}, Literals({'a', 'b'})), 0xFFFFFFFF, {'a', 'b'}},
      {"size 0: one symbol", ReducedData({}, Literals({'a'})), 0, {'a'}},
      {"a copy passing the size", ReducedData({}, Literals({'a', 0x90, 0x10, 0x00})), 5, Bytes(20, 'a')},
      // 40 followers announced and read; 32 kept, a 6-bit index 35 wraps to 3.
      {"a set of more than 32", ReducedData({{0, forty}}, {{0, 1}, {35, 6}}), 1, {'3'}},
      {"data ending in the follower sets", Bytes(10, 0xFF), 100, {}},
  };
  // clang-format on
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    tools::ZipEntry member = RawMember("R.TXT", 2, c.data);
    member.data.assign(c.size == 0xFFFFFFFF ? 1 : c.size, 0);
    Bytes archive = tools::WriteZip({member, {.name = "R.TXT", .data = {'o', 'k'}}});
    if (c.size == 0xFFFFFFFF) {
      for (int i = 0; i < 4; ++i) archive[22 + i] = 0xFF;
    }
    const Extraction result = Extract(archive, "R.TXT");
    EXPECT_FALSE(result.exitCode);
    Bytes expected = c.expected;
    expected.insert(expected.end(), {'o', 'k'});
    EXPECT_EQ(result.output, expected);
    EXPECT_TRUE(result.tailUntouched);
  }
}

TEST_F(UnreduceTest, BitsForFollowers) {
  const std::pair<int, int> cases[] = {{1, 1},  {2, 1},  {3, 2},  {4, 2},  {5, 3},   {8, 3}, {9, 4},
                                       {16, 4}, {17, 5}, {32, 5}, {33, 6}, {255, 6}, {0, 6}};
  for (auto [count, bits] : cases)
    EXPECT_EQ(archive::BitsForFollowers(static_cast<std::uint8_t>(count)), bits) << count;
}

}  // namespace
}  // namespace archive_test
