#include "archive/byte_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "archive/output_sink.h"
#include "archive/zip_walker.h"
#include "tests/archive/archive_test_support.h"
#include "tests/tools/zip_test_inputs.h"
#include "tools/zip/bit_writer.h"

namespace archive_test {
namespace {

using archive::ByteSource;
using archive::kEndOfData;
using archive::ReadBits;

constexpr std::string_view kFileName = "BYTES.BIN";

// A file whose byte at offset i is Pattern(i), open through the byte source.
std::uint8_t Pattern(std::size_t offset) {
  return static_cast<std::uint8_t>(offset * 7 + offset / 251);
}

class ByteSourceTest : public ArchiveTest {
 protected:
  void Open(std::size_t fileSize) {
    Bytes bytes(fileSize);
    for (std::size_t i = 0; i < fileSize; ++i) bytes[i] = Pattern(i);
    WriteFile(kFileName, bytes);
    archive::OpenWalk(kFileName);
  }
  // The member bytes as the bit reader's input, from the file's first byte.
  void OpenMember(const Bytes& data) {
    WriteFile(kFileName, data);
    archive::OpenWalk(kFileName);
    archive::StartMemberInput(static_cast<std::uint32_t>(data.size()));
  }
  void TearDown() override {
    archive::CloseWalk();
    ArchiveTest::TearDown();
  }
};

TEST_F(ByteSourceTest, BitsComeLeastSignificantFirst) {
  OpenMember({0xA5, 0x01});
  EXPECT_EQ(ReadBits(9), 0x1A5);
}

TEST_F(ByteSourceTest, FieldsAcrossBytesAndTheEndOfTheData) {
  OpenMember({0xA5, 0x01, 0xFF});
  EXPECT_EQ(ReadBits(3), 0x5);
  EXPECT_EQ(ReadBits(13), 0x0034);  // 10100 from the first byte, 00000001 from the second
  EXPECT_EQ(ReadBits(8), 0xFF);
  EXPECT_EQ(ReadBits(1), kEndOfData);
  EXPECT_EQ(ReadBits(1), kEndOfData);
}

TEST_F(ByteSourceTest, OneByteMember) {
  OpenMember({0x5A});
  EXPECT_EQ(ReadBits(8), 0x5A);
  EXPECT_EQ(ReadBits(8), kEndOfData);
}

TEST_F(ByteSourceTest, NineBitsFromOneByteIsTheEnd) {
  OpenMember({0x5A});
  EXPECT_EQ(ReadBits(9), kEndOfData);
}

TEST_F(ByteSourceTest, ALaterFieldNeverSeesBitsLeftBeforeTheEnd) {
  OpenMember({0xFF, 0xFF});
  EXPECT_EQ(ReadBits(12), 0xFFF);
  EXPECT_EQ(ReadBits(5), kEndOfData);
  EXPECT_EQ(ReadBits(1), kEndOfData) << "the four bits left are lost with the end";
}

// Fields of every width from 1 to 16, over a member that runs across the end of
// the first buffer load into the file's end, read by ReadField and by a
// BitCursor let go of after every field or after long runs: each field comes
// back as written, and once the reader is let go of, the member has been read
// up to the byte that holds the next bit, never further.
TEST_F(ByteSourceTest, FieldsOfEveryWidthAcrossTheBufferUpToTheEnd) {
  struct Written {
    std::uint32_t value;
    unsigned width;
  };
  zip_test::Random random(5);
  tools::BitWriter writer;
  std::vector<Written> fields;
  std::size_t bits = 0;
  for (unsigned i = 0; bits < 8 * 20000; ++i) {
    const unsigned width = 1 + i % 16;
    const std::uint32_t value = random.Next() & ((1u << width) - 1);
    writer.Write(value, static_cast<int>(width));
    fields.push_back({value, width});
    bits += width;
  }
  const Bytes data = writer.Finish();
  // 0: ReadField alone; otherwise a cursor let go of every `releaseEvery` fields.
  for (const std::size_t releaseEvery : {0, 1, 50}) {
    SCOPED_TRACE(releaseEvery);
    if (releaseEvery != 0) archive::CloseWalk();  // the run before's; TearDown closes the last
    OpenMember(data);
    std::optional<archive::BitCursor> cursor;
    const auto read = [&](unsigned width) {
      return cursor ? cursor->Read(width) : archive::ReadField(width);
    };
    if (releaseEvery != 0) cursor.emplace();
    std::size_t taken = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      ASSERT_EQ(read(fields[i].width), fields[i].value) << "bit " << taken;
      taken += fields[i].width;
      if (cursor && (i + 1) % releaseEvery != 0) continue;
      if (cursor) cursor->Release();
      const std::size_t fetched = std::min(taken / 8 + 1, data.size());
      ASSERT_EQ(ByteSource.memberBytesLeft, data.size() - fetched) << "bit " << taken;
    }
    if (bits % 8 != 0) {
      EXPECT_EQ(read(8 - bits % 8), 0u) << "the padding of the last byte";
    }
    EXPECT_EQ(read(1), archive::kNoField);
    EXPECT_EQ(read(16), archive::kNoField);
    if (cursor) cursor->Release();
    EXPECT_EQ(ByteSource.memberBytesLeft, 0u);
  }
}

TEST_F(ByteSourceTest, MemberOfSizeZeroReadsNothing) {
  Open(100);
  archive::StartMemberInput(0);
  EXPECT_EQ(ReadBits(1), kEndOfData);
  EXPECT_EQ(archive::ReadArchiveByte(), Pattern(0));
}

TEST_F(ByteSourceTest, TheBitReaderStopsAtTheMembersCount) {
  Open(100);
  archive::StartMemberInput(2);
  EXPECT_EQ(ReadBits(16), Pattern(0) | Pattern(1) << 8);
  EXPECT_EQ(ReadBits(1), kEndOfData);
  EXPECT_EQ(archive::ReadArchiveByte(), Pattern(2));
}

TEST_F(ByteSourceTest, SkipsLandOnTheRightByte) {
  Open(40000);
  struct Step {
    std::uint32_t skip;
    std::size_t next;  // the file offset of the byte read after the skip
  };
  // The buffer holds 0..16383: inside, to its last byte, to its end exactly, past it.
  const Step steps[] = {{10, 10},     {16372, 16383}, {0, 16384},
                        {100, 16485}, {16281, 32767}, {20000, 52768}};
  for (const Step& step : steps) {
    archive::SkipArchiveBytes(step.skip);
    const std::uint16_t byte = archive::ReadArchiveByte();
    if (step.next < 40000) {
      EXPECT_EQ(byte, Pattern(step.next)) << step.next;
    } else {
      EXPECT_EQ(byte, kEndOfData);
      EXPECT_TRUE(ByteSource.endOfArchive);
    }
  }
}

TEST_F(ByteSourceTest, ASkipInsideTheBufferLeavesTheFileAlone) {
  Open(40000);
  const std::int32_t before = platform::FilePos(ByteSource.archiveFile);
  archive::SkipArchiveBytes(16000);
  EXPECT_EQ(platform::FilePos(ByteSource.archiveFile), before);
  archive::SkipArchiveBytes(1000);
  EXPECT_EQ(platform::FilePos(ByteSource.archiveFile), 17001 + 16384 - 1);
}

TEST_F(ByteSourceTest, PastTheEndBytesAreFFh) {
  Open(3);
  Bytes area(5);
  archive::ReadArchiveBytes(area);
  EXPECT_EQ(area, (Bytes{Pattern(0), Pattern(1), Pattern(2), 0xFF, 0xFF}));
  EXPECT_TRUE(ByteSource.endOfArchive);
}

TEST_F(ByteSourceTest, ASizeNear4GBSkipsForward) {
  Open(100);
  archive::SkipArchiveBytes(0xFFFFFFFF);
  EXPECT_EQ(archive::ReadArchiveByte(), kEndOfData);
}

}  // namespace
}  // namespace archive_test
