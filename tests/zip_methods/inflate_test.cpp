// The reader's own Inflate against zlib: what zlib deflates at every level
// comes back unchanged, streams written bit by bit show each kind of damage,
// and on damaged streams both agree on whether the data is good and what it
// unpacks to.
#include "zip_methods/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/zlib_oracle.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/bit_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Inflated {
  Bytes output;
  zip_methods::DecodeResult result;
};

// Inflates `packed` handed over `piece` bytes at a time, so that reads cross
// the decoder's chunks and codes cross the pieces.
Inflated Inflate(const Bytes& packed, std::uint64_t limit, std::size_t piece = 1000) {
  Inflated inflated;
  std::size_t next = 0;
  const auto read = [&](std::span<std::uint8_t> area) {
    const std::size_t count = std::min({area.size(), packed.size() - next, piece});
    std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(next), count, area.begin());
    next += count;
    return count;
  };
  const auto write = [&](std::span<const std::uint8_t> bytes) {
    inflated.output.insert(inflated.output.end(), bytes.begin(), bytes.end());
  };
  inflated.result = zip_methods::Inflate(limit, read, write);
  return inflated;
}

// A block of `size` random bytes, then its first `repeat` bytes again: a
// match at exactly that distance.
Bytes Repeated(std::size_t size, std::size_t repeat) {
  Bytes block = zip_test::RandomBytes(size, 256, static_cast<std::uint32_t>(size));
  block.insert(block.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(repeat));
  return block;
}

struct Input {
  const char* name;
  Bytes data;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"empty", {}},
      {"one_byte", {'Q'}},
      {"one_byte_64k", Bytes(65536, 0xA5)},
      {"match_at_32k", Repeated(32768, 3000)},
      {"match_over_the_window", Repeated(40000, 3000)},
      {"random", zip_test::RandomBytes(100000, 256, 7)},
      {"few_symbols", zip_test::RandomBytes(70000, 5, 8)},
      {"text", zip_test::Text(200000, 3)},
  };
  return inputs;
}

struct RoundTrip {
  std::size_t input;
  int level;
  int strategy;
  friend void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << Inputs()[c.input].name << " level " << c.level << " strategy " << c.strategy;
  }
};

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> trips;
  for (std::size_t input = 0; input < Inputs().size(); ++input) {
    for (int level = 0; level <= 9; ++level) trips.push_back({input, level, Z_DEFAULT_STRATEGY});
    for (const int strategy : {Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE})
      trips.push_back({input, 6, strategy});
  }
  return trips;
}

class InflateRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(InflateRoundTrip, GivesBackWhatZlibDeflated) {
  const Bytes& data = Inputs()[GetParam().input].data;
  const Bytes packed = test_support::RawDeflated(data, GetParam().level, GetParam().strategy);
  for (const std::size_t piece : {std::size_t{1000}, std::size_t{7}}) {
    const Inflated inflated = Inflate(packed, data.size() + 1, piece);
    EXPECT_EQ(inflated.result.damage, "");
    EXPECT_EQ(inflated.result.written, data.size());
    EXPECT_EQ(inflated.result.unusedBytes, 0u);
    EXPECT_TRUE(inflated.output == data) << "piece " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(ZlibLevelsAndStrategies, InflateRoundTrip,
                         ::testing::ValuesIn(RoundTrips()));

// The limit ends the decoding where it lies, whether that is inside a literal
// run, a match or a stored block, and the bytes after the data are counted.
TEST(Inflate, StopsAtTheLimitAndCountsBytesAfterTheData) {
  const Bytes data = zip_test::Text(50000, 4);
  for (const int level : {0, 9}) {
    const Bytes packed = test_support::RawDeflated(data, level);
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{1}, std::size_t{32769}, data.size() - 1}) {
      const Inflated inflated = Inflate(packed, limit);
      EXPECT_EQ(inflated.result.damage, "") << limit;
      ASSERT_EQ(inflated.output.size(), limit) << limit;
      EXPECT_TRUE(std::equal(inflated.output.begin(), inflated.output.end(), data.begin()));
    }
    Bytes trailing = packed;
    trailing.insert(trailing.end(), {'P', 'K', 5, 6});
    EXPECT_EQ(Inflate(trailing, data.size() + 1).result.unusedBytes, 4u);
  }
}

// Streams written bit by bit. Codes go out most significant bit first.
class Stream {
 public:
  Stream& Bits(std::uint32_t value, int width) {
    writer_.Write(value, width);
    return *this;
  }
  Stream& Code(std::uint32_t code, int length) {
    for (int bit = length - 1; bit >= 0; --bit) writer_.Write(code >> bit & 1, 1);
    return *this;
  }
  // A block header: last block or not, and the type.
  Stream& Header(bool last, std::uint32_t type) { return Bits(last ? 1 : 0, 1).Bits(type, 2); }
  // The fixed code's symbols.
  Stream& Literal(std::uint8_t byte) {
    return byte < 144 ? Code(0x30 + byte, 8) : Code(0x190 + byte - 144, 9);
  }
  Stream& EndOfBlock() { return Code(0, 7); }
  // A match of 3 to 10 bytes at a distance of 1 to 4.
  Stream& Match(std::uint32_t length, std::uint32_t distance) {
    return Code(length - 3 + 1, 7).Code(distance - 1, 5);
  }
  Stream& Symbol(std::uint32_t fixedSymbol) {
    return fixedSymbol < 280 ? Code(fixedSymbol - 256, 7) : Code(0xC0 + fixedSymbol - 280, 8);
  }
  Bytes Finish() { return writer_.Finish(); }

 private:
  tools::BitWriter writer_;
};

// The head of a dynamic block with 258 literal/length and one distance
// lengths, up to the lengths, coded by a code length code in which 0, 1, 2
// and 18 each have two bits (00, 01, 10, 11).
Stream DynamicPrefix() {
  Stream stream;
  stream.Header(true, 2).Bits(1, 5).Bits(0, 5).Bits(14, 4);
  // 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1: 18 entries.
  for (const int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1}) {
    stream.Bits(symbol == 0 || symbol == 1 || symbol == 2 || symbol == 18 ? 2 : 0, 3);
  }
  return stream;
}

// The whole head: `lengths` are pairs of symbol and length, ascending, the
// others 0; then the single distance length.
Stream DynamicHead(const std::vector<std::pair<int, int>>& lengths, int distanceLength) {
  Stream stream = DynamicPrefix();
  const auto zeros = [&stream](int count) {
    while (count >= 11) {
      const int run = std::min(count, 138);
      stream.Code(3, 2).Bits(static_cast<std::uint32_t>(run - 11), 7);
      count -= run;
    }
    for (; count > 0; --count) stream.Code(0, 2);
  };
  int next = 0;
  for (const auto& [symbol, length] : lengths) {
    zeros(symbol - next);
    stream.Code(static_cast<std::uint32_t>(length), 2);
    next = symbol + 1;
  }
  zeros(258 - next);
  stream.Code(static_cast<std::uint32_t>(distanceLength), 2);
  return stream;
}

struct Damage {
  const char* what;
  Bytes stream;
  const char* damage;  // a part of the message
  friend void PrintTo(const Damage& c, std::ostream* out) { *out << c.what; }
};

std::vector<Damage> Damages() {
  return {
      {"block_type_3", Stream().Header(true, 3).Finish(), "reserved block type 3"},
      {"nothing", {}, "ends before its last block"},
      {"no_last_block", Stream().Header(false, 1).Literal('a').EndOfBlock().Finish(),
       "ends before its last block"},
      {"stored_length_without_complement",
       Stream().Header(true, 0).Bits(0, 5).Bits(3, 16).Bits(3, 16).Finish(),
       "does not match its complement"},
      {"distance_before_the_first_byte",
       Stream().Header(true, 1).Literal('a').Match(3, 2).EndOfBlock().Finish(),
       "distance too far back"},
      {"distance_symbol_30", Stream().Header(true, 1).Literal('a').Code(1, 7).Code(30, 5).Finish(),
       "distance symbol out of range"},
      {"length_symbol_286", Stream().Header(true, 1).Symbol(286).Finish(),
       "length symbol out of range"},
      {"too_many_length_codes", Stream().Header(true, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Finish(),
       "too many length or distance codes"},
      {"code_length_code_over_subscribed",
       Stream()
           .Header(true, 2)
           .Bits(0, 5)
           .Bits(0, 5)
           .Bits(0, 4)
           .Bits(1, 3)
           .Bits(1, 3)
           .Bits(1, 3)
           .Bits(0, 3)
           .Finish(),
       "code length code over-subscribed or incomplete"},
      {"code_length_code_incomplete",
       Stream().Header(true, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4).Bits(2, 3).Bits(0, 9).Finish(),
       "code length code over-subscribed or incomplete"},
      {"literal_code_over_subscribed", DynamicHead({{97, 1}, {98, 1}, {256, 1}}, 0).Finish(),
       "code lengths over-subscribed or incomplete"},
      {"literal_code_incomplete", DynamicHead({{97, 2}, {256, 2}}, 0).Finish(),
       "code lengths over-subscribed or incomplete"},
      {"no_end_of_block", DynamicHead({{97, 1}, {98, 1}}, 0).Finish(), "no end-of-block code"},
      {"lengths_repeat_past_the_end",
       DynamicPrefix().Code(3, 2).Bits(127, 7).Code(3, 2).Bits(127, 7).Finish(), "repeat past"},
      {"bits_of_no_distance",  // one distance code, 0, of one bit: 1 names none
       DynamicHead({{97, 1}, {256, 2}, {257, 2}}, 1)
           .Code(0, 1)
           .Code(3, 2)
           .Code(1, 1)
           .Bits(0, 16)
           .Finish(),
       "bits of no distance"},
  };
}

class InflateDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(InflateDamage, IsReportedAndZlibAgrees) {
  const Inflated inflated = Inflate(GetParam().stream, 1000);
  EXPECT_NE(inflated.result.damage.find(GetParam().damage), std::string::npos)
      << inflated.result.damage;
  EXPECT_EQ(test_support::ZlibInflated(GetParam().stream, 1000), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(WrittenStreams, InflateDamage, ::testing::ValuesIn(Damages()));

// The streams the damage table starts from are read as zlib reads them when
// they are whole: the code length code, a single one-bit distance code used
// by a match, a stored block and a fixed one.
TEST(Inflate, ReadsTheWholeFormsOfTheDamagedStreams) {
  const Bytes dynamic = DynamicHead({{97, 1}, {256, 2}, {257, 2}}, 1)
                            .Code(0, 1)  // a
                            .Code(3, 2)  // length 3
                            .Code(0, 1)  // distance 1
                            .Code(2, 2)  // end of block
                            .Finish();
  const Bytes stored = Stream()
                           .Header(false, 0)
                           .Bits(0, 5)
                           .Bits(2, 16)
                           .Bits(0xFFFD, 16)
                           .Bits('h', 8)
                           .Bits('i', 8)
                           .Header(true, 1)
                           .Literal('!')
                           .Match(4, 3)
                           .EndOfBlock()
                           .Finish();
  for (const auto& [stream, expected] :
       {std::pair{dynamic, std::string("aaaa")}, std::pair{stored, std::string("hi!hi!h")}}) {
    const Inflated inflated = Inflate(stream, 100);
    EXPECT_EQ(inflated.result.damage, "");
    EXPECT_EQ(std::string(inflated.output.begin(), inflated.output.end()), expected);
    EXPECT_EQ(test_support::ZlibInflated(stream, 100), inflated.output);
  }
}

// A stream cut at any byte is damage, never more output than the whole.
TEST(Inflate, ReportsAStreamCutAtEveryByte) {
  const Bytes data = zip_test::Text(3000, 5);
  for (const int level : {0, 1, 9}) {
    const Bytes packed = test_support::RawDeflated(data, level);
    for (std::size_t cut = 0; cut < packed.size(); ++cut) {
      const Inflated inflated = Inflate(
          {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)}, data.size() + 1, 5);
      ASSERT_NE(inflated.result.damage, "") << "level " << level << " cut at " << cut;
      ASSERT_TRUE(std::equal(inflated.output.begin(), inflated.output.end(), data.begin()));
    }
  }
}

// Bytes of good streams changed at random: where zlib reads the stream to its
// end, Inflate gives the same bytes; where zlib finds damage, so does Inflate.
TEST(Inflate, AgreesWithZlibOnChangedStreams) {
  zip_test::Random random(2024);
  const Bytes data = zip_test::Text(4000, 6);
  int agreedGood = 0;
  for (const int level : {1, 9}) {
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
      const Bytes packed = test_support::RawDeflated(data, level, strategy);
      for (int trial = 0; trial < 1500; ++trial) {
        Bytes changed = packed;
        for (std::uint32_t n = 1 + random.Below(3); n > 0; --n) {
          changed[random.Below(static_cast<std::uint32_t>(changed.size()))] ^=
              static_cast<std::uint8_t>(1u << random.Below(8));
        }
        const std::size_t most = 1 << 20;
        const Inflated ours = Inflate(changed, most);
        const std::optional<Bytes> zlib = test_support::ZlibInflated(changed, most);
        if (zlib) {
          ++agreedGood;
          ASSERT_EQ(ours.result.damage, "") << "trial " << trial;
          ASSERT_TRUE(ours.output == *zlib) << "trial " << trial;
        } else {
          ASSERT_NE(ours.result.damage, "") << "trial " << trial;
        }
      }
    }
  }
  // Some changes leave a stream zlib reads (a literal changed into another).
  EXPECT_GT(agreedGood, 0);
}

}  // namespace
