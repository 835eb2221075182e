#include "platform/memory_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/support/exit_code.h"
#include "tests/support/fake_host.h"

namespace platform {
namespace {

using test_support::ExitCodeOf;

class MemoryPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_host::Reset(); }
};

TEST_F(MemoryPoolTest, PowerOnGivesTheWholeArenaFree) {
  EXPECT_EQ(MemAvail(), kPoolSize);
  EXPECT_EQ(MaxAvail(), kPoolSize);
  EXPECT_EQ(GetMem(1, "test"), kPoolSegment);
}

TEST_F(MemoryPoolTest, BlocksTakeWholeParagraphs) {
  struct Case {
    std::uint32_t size;
    std::uint16_t paragraphs;
  };
  for (const Case c :
       {Case{1, 1}, Case{16, 1}, Case{17, 2}, Case{64000, 4000}, Case{16385, 1025}}) {
    InitMemoryPool(100000);
    const Segment block = GetMem(c.size, "test");
    EXPECT_EQ(GetMem(1, "test") - block, c.paragraphs) << c.size;
    EXPECT_EQ(MemAvail(), 100000u - (c.paragraphs + 1u) * 16) << c.size;
  }
}

TEST_F(MemoryPoolTest, ArenaSizeIsCutToParagraphsAndCapped) {
  InitMemoryPool(1000);
  EXPECT_EQ(MemAvail(), 992u);
  InitMemoryPool(kPoolSize + 4096);
  EXPECT_EQ(MemAvail(), kPoolSize);
}

TEST_F(MemoryPoolTest, FirstFreeBlockThatFitsIsTakenNotTheBestOne) {
  InitMemoryPool(1600);
  const Segment a = GetMem(64, "test");
  GetMem(16, "test");
  const Segment c = GetMem(32, "test");
  GetMem(16, "test");
  FreeMem(a, 64);
  FreeMem(c, 32);
  // c fits 32 exactly, but a comes first.
  EXPECT_EQ(GetMem(32, "test"), a);
  EXPECT_EQ(GetMem(32, "test"), a + 2);
  EXPECT_EQ(GetMem(32, "test"), c);
}

TEST_F(MemoryPoolTest, ReleasedBlockMergesWithBothNeighbours) {
  InitMemoryPool(160);  // exactly a, b, c, d
  const Segment a = GetMem(48, "test");
  const Segment b = GetMem(32, "test");
  const Segment c = GetMem(48, "test");
  const Segment d = GetMem(32, "test");
  EXPECT_EQ(MemAvail(), 0u);
  FreeMem(a, 48);
  FreeMem(c, 48);
  EXPECT_EQ(MaxAvail(), 48u);
  EXPECT_EQ(MemAvail(), 96u);
  FreeMem(b, 32);
  EXPECT_EQ(MaxAvail(), 128u);
  EXPECT_EQ(GetMem(128, "test"), a);
  FreeMem(a, 128);
  FreeMem(d, 32);
  EXPECT_EQ(MaxAvail(), 160u);
  EXPECT_EQ(GetMem(160, "test"), a);
}

TEST_F(MemoryPoolTest, ReleaseInAnyOrderRestoresOneBlock) {
  InitMemoryPool(16 * 6);
  Segment blocks[6];
  for (Segment& block : blocks) block = GetMem(16, "test");
  for (int i : {4, 1, 5, 0, 2, 3}) FreeMem(blocks[i], 16);
  EXPECT_EQ(MaxAvail(), 96u);
  EXPECT_EQ(MemAvail(), 96u);
}

TEST_F(MemoryPoolTest, UnmetRequestIsRunError203WithThePlace) {
  InitMemoryPool(160);
  EXPECT_EQ(ExitCodeOf([] { GetMem(161, "AllocateBuffers"); }), 203);
  const std::string transcript(ConsoleTranscript());
  EXPECT_TRUE(transcript.ends_with("Runtime error 203 at AllocateBuffers.\n")) << transcript;
}

TEST_F(MemoryPoolTest, EnoughFreeBytesInPiecesStillOverflow) {
  InitMemoryPool(96);
  const Segment a = GetMem(32, "test");
  GetMem(32, "test");
  const Segment c = GetMem(32, "test");
  FreeMem(a, 32);
  FreeMem(c, 32);
  EXPECT_EQ(MemAvail(), 64u);
  EXPECT_EQ(ExitCodeOf([] { GetMem(48, "Unreduce"); }), 203);
}

TEST_F(MemoryPoolTest, HugeRequestDoesNotWrapToASmallOne) {
  EXPECT_EQ(ExitCodeOf([] { GetMem(0xFFFFFFFF, "test"); }), 203);
  EXPECT_EQ(MemAvail(), kPoolSize);
}

TEST_F(MemoryPoolTest, ReleasingFreeOrForeignMemoryIsRunError204) {
  InitMemoryPool(160);
  const Segment a = GetMem(32, "test");
  GetMem(32, "test");
  FreeMem(a, 32);
  EXPECT_EQ(ExitCodeOf([a] { FreeMem(a, 32); }), 204);             // twice
  EXPECT_EQ(ExitCodeOf([a] { FreeMem(a + 1, 32); }), 204);         // over the free a
  EXPECT_EQ(ExitCodeOf([] { FreeMem(kVideoSegment, 16); }), 204);  // outside the arena
  EXPECT_EQ(MemAvail(), 128u);
}

}  // namespace
}  // namespace platform
