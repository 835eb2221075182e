#include <gtest/gtest.h>

#include <string>

#include "tests/archive/archive_test_support.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

class RoundTripTest : public ArchiveTest, public testing::WithParamInterface<std::uint16_t> {};

// Every input of the shared table, packed by the writer with the method under
// test, two members one behind the other, comes back byte for byte.
TEST_P(RoundTripTest, EveryInputComesBackUnchanged) {
  const std::uint16_t method = GetParam();
  for (const zip_test::Input& input : zip_test::Inputs()) {
    SCOPED_TRACE(input.name);
    const tools::ZipEntry member{.name = "M.DAT", .data = input.data, .method = method};
    const tools::ZipEntry other{.name = "OTHER.DAT", .data = {'x'}, .method = method};
    const Extraction result =
        Extract(tools::WriteZip({member, other, member}), "M.DAT", 2 * input.data.size());
    EXPECT_FALSE(result.exitCode);
    ASSERT_EQ(result.output.size(), 2 * input.data.size());
    const auto half = result.output.begin() + static_cast<std::ptrdiff_t>(input.data.size());
    EXPECT_EQ(Bytes(result.output.begin(), half), input.data);
    EXPECT_EQ(Bytes(half, result.output.end()), input.data);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, RoundTripTest, testing::Values(0, 1, 2, 3, 4, 5), MethodName);

}  // namespace
}  // namespace archive_test
