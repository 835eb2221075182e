#include <gtest/gtest.h>

#include <string>

#include "platform/memory_pool.h"
#include "tests/archive/archive_test_support.h"
#include "tests/support/fake_host.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

constexpr int kMutantsPerSeed = 1000;
constexpr std::uint32_t kSeed = 0x51A7;

// Changes fewer than 1% of the bytes (at least one): overwrites, bit flips and
// small shifts of a byte, at random places.
Bytes Mutant(const Bytes& seed, zip_test::Random& random) {
  Bytes mutant = seed;
  const std::uint32_t changes = 1 + random.Below(static_cast<std::uint32_t>(seed.size() / 100));
  for (std::uint32_t n = 0; n < changes; ++n) {
    std::uint8_t& byte = mutant[random.Below(static_cast<std::uint32_t>(mutant.size()))];
    switch (random.Below(3)) {
      case 0: byte = static_cast<std::uint8_t>(random.Next()); break;
      case 1: byte ^= static_cast<std::uint8_t>(1u << random.Below(8)); break;
      default: byte = static_cast<std::uint8_t>(byte + random.Below(5) - 2); break;
    }
  }
  return mutant;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class MutationTest : public ArchiveTest, public testing::WithParamInterface<std::uint16_t> {};

// Damaged archives of every method, extracted into the article buffer's 16002
// bytes: each run ends normally or with one of the archive's own endings, never
// writes behind the destination, and a normal end gives every block back.
TEST_P(MutationTest, DamagedArchivesEndCleanly) {
  const std::uint16_t method = GetParam();
  const Bytes text = zip_test::Text(6000, method + 1);
  const Bytes seed = tools::WriteZip(
      {{.name = "A.TXT", .data = text, .method = method},
       {.name = "B.TXT", .data = Bytes(text.begin(), text.begin() + 500), .method = method},
       {.name = "A.TXT", .data = Bytes(300, 'z'), .method = method}});
  const std::uint32_t freeMemory = platform::MemAvail();
  zip_test::Random random(kSeed + method);
  for (int n = 0; n < kMutantsPerSeed; ++n) {
    const Bytes mutant = Mutant(seed, random);
    const Extraction result = Extract(mutant, "A.TXT");
    SCOPED_TRACE("mutant " + std::to_string(n));
    ASSERT_TRUE(result.tailUntouched);
    if (!result.exitCode) {
      ASSERT_EQ(platform::MemAvail(), freeMemory);
      continue;
    }
    ASSERT_EQ(*result.exitCode, 0) << result.console;
    ASSERT_TRUE(EndsWith(result.console, "\nReturning to DOS\n\n") ||
                EndsWith(result.console, "\nStack Overflow (8192)!\n"))
        << result.console;
    fake_host::Reset();  // the ending gives nothing back to the pool
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, MutationTest, testing::Values(0, 1, 2, 3, 4, 5), MethodName);

}  // namespace
}  // namespace archive_test
