#include <gtest/gtest.h>

#include <string>

#include "platform/video_bios.h"
#include "tests/archive/archive_test_support.h"
#include "tests/support/fake_host.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/shrink_encoder.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

constexpr std::uint16_t kShrunk = 1;

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

Extraction Unshrink(const Bytes& data) {
  return Extract(tools::WriteZip({RawMember("S.TXT", kShrunk, data)}), "S.TXT");
}

std::vector<std::uint16_t> Widen(int times) {
  std::vector<std::uint16_t> codes;
  for (int i = 0; i < times; ++i) codes.insert(codes.end(), {256, 1});
  return codes;
}

class UnshrinkTest : public ArchiveTest {};

struct CodeCase {
  const char* what;
  std::vector<std::uint16_t> codes;
  std::string expected;
};

TEST_F(UnshrinkTest, DecodesCodeSequences) {
  // clang-format off
  const std::vector<CodeCase> cases = {
      {"the first code is a plain byte, even above 255", {0x141, 'b'}, "Ab"},
      {"a code used before it is defined", {'a', 257, 258}, "aaaaaa"},
      {"strings build on strings", {'a', 'b', 257, 259, 258}, "ababababa"},
      // 257 = ab, 258 = ba, 259 = abc. The clear frees 258 and 259 but not 257,
      // which lost its only child in the same clear; then 258 = cd, 259 = dc,
      // 260 = cda.
      {"partial clear, freed codes lowest first", {'a', 'b', 257, 'c', 256, 2, 'd', 258, 257, 260},
       "ababcdcdabcda"},
      // 257 = ab loses its only child (259 = abc) in the first clear and goes in
      // the second; then 257 = cd, 258 = de.
      {"an entry that lost its last child in a clear goes in the next one",
       {'a', 'b', 257, 'c', 256, 2, 256, 2, 'd', 'e', 257, 258},
       "ababcdecdde"},
      // After the first clear, 257 = (free 258) + d gives the free 258 a child:
      // the second clear frees 257 but passes over 258, so 257 = de and 259 = ef.
      // Once 258 has no child left, the clears after take it back: 258 = gh.
      {"a free entry with a child stays out of the free codes until it has none",
       {'a', 'b', 'c', 258, 256, 2, 'd', 256, 2, 'e', 'f', 259, 257, 256, 2, 256, 2, 'g', 'h', 258},
       "abcbcdefefdeghgh"},
      {"256,1 widens from the next code on; 256 never enters the table",
       {'x', 256, 1, 256, 1, 256, 1, 256, 1, 'y', 257, 258},
       "xyxyyx"},
  };
  // clang-format on
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Extraction result = Unshrink(ShrunkCodes(c.codes));
    EXPECT_FALSE(result.exitCode);
    EXPECT_EQ(result.output, Text(c.expected));
  }
}

TEST_F(UnshrinkTest, AFullTableAddsNothingUntilAPartialClear) {
  std::vector<std::uint16_t> codes = Widen(4);  // 13-bit codes from the second on
  codes.insert(codes.begin(), 'a');
  codes.insert(codes.end(), 8191 - 257 + 1, 'b');  // fills 257 (ab) to 8191 (bb)
  codes.insert(codes.end(), {'c', 257, 8191, 'x', 256, 2, 'd', 257});
  std::string expected =
      "a" + std::string(8191 - 257 + 1, 'b') + "c" + "ab" + "bb" + "x" + "d" + "xd";
  const Extraction result =
      Extract(tools::WriteZip({RawMember("S.TXT", kShrunk, ShrunkCodes(codes))}), "S.TXT", 20000);
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(std::string(result.output.begin(), result.output.end()), expected);
}

// The writer can clear the table long before it is full, which takes the
// decoder through hundreds of clears in a short text.
TEST_F(UnshrinkTest, EarlyPartialClearsOfTheWriterComeBackUnchanged) {
  const Bytes text = zip_test::Text(1000, 3);
  for (int codeLimit : {258, 300, 700}) {
    SCOPED_TRACE(codeLimit);
    const Extraction result = Unshrink(tools::Shrink(text, {.codeLimit = codeLimit}));
    EXPECT_EQ(result.output, text);
  }
}

TEST_F(UnshrinkTest, DataEndingInsideTheFirstCodeWritesNothing) {
  const Extraction result = Unshrink({0x41});
  EXPECT_FALSE(result.exitCode);
  EXPECT_TRUE(result.output.empty());
}

TEST_F(UnshrinkTest, BadCodesEndTheProgram) {
  struct BadCase {
    const char* what;
    std::vector<std::uint16_t> codes;
    const char* message;
  };
  // 'a' and then codes of 9 + `widenings` bits, the last of them `code`.
  const auto wideCodes = [](int widenings, std::initializer_list<std::uint16_t> codes) {
    std::vector<std::uint16_t> wide = Widen(widenings);
    wide.insert(wide.begin(), 'a');
    wide.insert(wide.end(), codes);
    return wide;
  };
  const std::vector<BadCase> cases = {
      {"a lone 256 at the end", {'a', 'b', 256}, "Encountered code 256 not followed by 1 or 2!"},
      {"256 followed by 3", {'a', 256, 3, 'b'}, "Encountered code 256 not followed by 1 or 2!"},
      {"a 14-bit code past the table", wideCodes(5, {8192}), "Invalid code encountered!"},
      // FFFFh is also the value the bit reader gives at the end of the data,
      // but as a field it is just a code past the table.
      {"code FFFFh at width 16, the last", wideCodes(7, {0xFFFF}), "Invalid code encountered!"},
      {"code FFFFh at width 16, more behind", wideCodes(7, {0xFFFF, 'b'}),
       "Invalid code encountered!"},
      {"256 followed by FFFFh at width 16", wideCodes(7, {256, 0xFFFF, 'b'}),
       "Encountered code 256 not followed by 1 or 2!"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake_host::Reset();  // the fatal ending gives nothing back to the pool
    const Extraction result = Unshrink(ShrunkCodes(c.codes));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.console, std::string("\n") + c.message + "\nReturning to DOS\n\n");
    EXPECT_TRUE(result.output.empty()) << "the buffered output is not flushed";
  }
}

TEST_F(UnshrinkTest, AChainThatLoopsEndsWithStackOverflowInGraphicsMode) {
  // 257 = ab and 258 = ba are freed while 257 is the previous code; the next
  // entry, 257 again, then names itself as its prefix.
  platform::SetVideoMode(platform::VideoMode::Graphics320x200);
  const Extraction result = Unshrink(ShrunkCodes({'a', 'b', 257, 256, 2, 'c', 257}));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, Text("ababc"));
  EXPECT_EQ(result.console, "\nStack Overflow (8192)!\n");
  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Graphics320x200);
}

TEST_F(UnshrinkTest, AChainThroughAFreeEntryEndsThere) {
  // The first code, 141h, is a free entry; 257 is built on it, so its string
  // stops at the free entry, whose byte (0) is taken as the first.
  const Extraction result = Unshrink(ShrunkCodes({0x141, 'a', 257}));
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, (Bytes{0x41, 'a', 0x00, 'a'}));
}

}  // namespace
}  // namespace archive_test
