#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/unzip_runner.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/shrink_encoder.h"
#include "tools/zip/zip_writer.h"

namespace {

// What a shrunk member's code stream shows without decoding it: how wide the
// codes grew and when the table was cleared.
struct CodeStream {
  int regularCodes = 0;  // every code but the 256,x commands
  int widest = 9;
  int clears = 0;
  int codesBeforeFirstClear = -1;
  bool wellFormed = true;  // each 256 followed by 1 or 2, no code wider than 13 bits
};

CodeStream ScanCodes(const std::vector<uint8_t>& packed) {
  CodeStream scan;
  const size_t totalBits = packed.size() * 8;
  size_t bit = 0;
  auto read = [&](int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i, ++bit) value |= ((packed[bit / 8] >> (bit % 8)) & 1u) << i;
    return value;
  };
  // The zero bits that fill the last byte are fewer than the narrowest code.
  while (bit + scan.widest <= totalBits) {
    if (read(scan.widest) != 256) {
      ++scan.regularCodes;
      continue;
    }
    const uint32_t command = bit + scan.widest <= totalBits ? read(scan.widest) : 0;
    if (command == 1) {
      ++scan.widest;
    } else if (command == 2) {
      if (scan.clears++ == 0) scan.codesBeforeFirstClear = scan.regularCodes;
    } else {
      scan.wellFormed = false;
      break;
    }
  }
  if (scan.widest > 13) scan.wellFormed = false;
  return scan;
}

class ShrinkThroughUnzip : public testing::TestWithParam<zip_test::Input> {};

// Info-ZIP's unzip decodes every member to its CRC and size, and hands back the
// exact bytes; the stored copy beside it checks the plain path of the writer.
// The member with a small table brings many partial clears into every input
// but the smallest; unzip reads those as the real ones for these inputs.
TEST_P(ShrinkThroughUnzip, GivesBackTheExactBytes) {
  SKIP_WITHOUT_UNZIP();
  const zip_test::Input& input = GetParam();
  tools::ZipEntry early{"EARLY.BIN", input.data, tools::kMethodShrunk};
  early.rawData = tools::Shrink(input.data, {.codeLimit = 1000});
  const test_support::TempFolder folder;
  const std::string path = zip_test::WriteTempArchive(
      folder, tools::WriteZip({{"STORED.BIN", input.data, tools::kMethodStored},
                               {"SHRUNK.BIN", input.data, tools::kMethodShrunk},
                               early}));

  const zip_test::CommandResult test = zip_test::UnzipTest(path);
  EXPECT_EQ(test.exitCode, 0) << zip_test::AsText(test.output);
  for (const char* member : {"STORED.BIN", "SHRUNK.BIN", "EARLY.BIN"}) {
    const zip_test::CommandResult print = zip_test::UnzipPrint(path, member);
    EXPECT_EQ(print.exitCode, 0) << member;
    EXPECT_EQ(print.output, input.data) << member;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ShrinkThroughUnzip, testing::ValuesIn(zip_test::Inputs()),
                         [](const auto& test) { return test.param.name; });

struct StreamCase {
  const char* input;
  int codeLimit;
  int minClears;
  int maxClears;
  int codesBeforeFirstClear;  // -1: no clear
  int widest;
};

// The table is cleared exactly when it has become full: the first time after
// the first code (which adds no entry) and one code per entry 257 to 8191.
TEST(Shrink, WidensCodesAndClearsTheTableWhenFull) {
  // clang-format off
  const StreamCase cases[] = {
      {"text_20k", 8192, 0, 0, -1, 13},
      {"long_run", 8192, 0, 0, -1, 10},
      {"table_fills", 8192, 3, 1000, 1 + (8192 - 257), 13},
      {"text_20k", 300, 3, 100000, 1 + (300 - 257), 9},
  };
  // clang-format on
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " limit " + std::to_string(c.codeLimit));
    const CodeStream scan =
        ScanCodes(tools::Shrink(zip_test::InputNamed(c.input).data, {c.codeLimit}));
    EXPECT_TRUE(scan.wellFormed);
    EXPECT_GE(scan.clears, c.minClears);
    EXPECT_LE(scan.clears, c.maxClears);
    EXPECT_EQ(scan.codesBeforeFirstClear, c.codesBeforeFirstClear);
    EXPECT_EQ(scan.widest, c.widest);
  }
}

TEST(Shrink, CompressesRepetitiveData) {
  const struct {
    const char* input;
    double maxRatio;
  } cases[] = {{"text_1m", 0.35}, {"long_run", 0.01}, {"table_fills", 0.45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::vector<uint8_t> data = zip_test::InputNamed(c.input).data;
    EXPECT_LT(static_cast<double>(tools::Shrink(data).size()), c.maxRatio * data.size());
  }
}

TEST(Shrink, EmptyInputGivesNoCodes) { EXPECT_TRUE(tools::Shrink({}).empty()); }

}  // namespace
