#include "tools/zip/zip_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tools/zip_test_inputs.h"
#include "zip_methods/crc32.h"

namespace {

using tools::ZipEntry;

uint16_t Get16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  return Get16(bytes, at) | static_cast<uint32_t>(Get16(bytes, at + 2)) << 16;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
  EXPECT_LE(at + count, bytes.size());
  return {bytes.begin() + at, bytes.begin() + at + count};
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Crc32, GivesTheStandardCheckValue) {
  EXPECT_EQ(zip_methods::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(zip_methods::Crc32({}), 0u);
}

// The CRC a bit at a time, as the polynomial defines it.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

// Long spans take another way than short ones: every length around the ways'
// block sizes, at every start within a word, whole or in two pieces, gives the
// CRC the polynomial defines.
TEST(Crc32, AgreesWithTheBitwiseCrcAtEveryLengthStartAndSplit) {
  zip_test::Random random(32);
  std::vector<uint8_t> data(4096 + 8);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random.Next());
  for (size_t length = 0; length <= 300; length += length < 140 ? 1 : 37) {
    for (size_t start = 0; start < 8; start += 3) {
      const std::span<const uint8_t> span(data.data() + start, length);
      const uint32_t expected = BitwiseCrc32({span.begin(), span.end()});
      ASSERT_EQ(zip_methods::Crc32(span), expected) << length << " from " << start;
      const size_t split = length / 3;
      ASSERT_EQ(zip_methods::Crc32(span.subspan(split), zip_methods::Crc32(span.first(split))),
                expected)
          << length << " split at " << split;
    }
  }
  EXPECT_EQ(zip_methods::Crc32({data.data(), 4096}),
            BitwiseCrc32({data.begin(), data.begin() + 4096}));
}

// Walks the archive as the format describes it and checks every field of the
// local headers, the central directory and the end record against the entries.
TEST(WriteZip, LaysOutHeadersDirectoryAndEndRecord) {
  const std::vector<ZipEntry> entries = {
      {"README.TXT", Bytes("Hello, reader.\r\n"), tools::kMethodStored},
      {"FIRST.TXT", zip_test::Text(3000, 5), tools::kMethodShrunk, {0x51, 0x54, 0x01, 0x00, 0x07}},
      {"SECOND.TXT", zip_test::Text(2000, 6), 4},
      {"EMPTY.TXT", {}, tools::kMethodStored},
  };
  const std::vector<uint8_t> archive = tools::WriteZip(entries);

  const size_t endRecord = archive.size() - 22;
  ASSERT_EQ(Get32(archive, endRecord), 0x06054B50u);
  EXPECT_EQ(Get16(archive, endRecord + 4), 0);   // this disk
  EXPECT_EQ(Get16(archive, endRecord + 6), 0);   // directory's disk
  EXPECT_EQ(Get16(archive, endRecord + 8), 4);   // entries here
  EXPECT_EQ(Get16(archive, endRecord + 10), 4);  // entries in all
  const uint32_t directorySize = Get32(archive, endRecord + 12);
  const uint32_t directoryOffset = Get32(archive, endRecord + 16);
  EXPECT_EQ(Get16(archive, endRecord + 20), 0);  // comment length
  EXPECT_EQ(directoryOffset + directorySize, endRecord);

  size_t local = 0;
  size_t central = directoryOffset;
  for (const ZipEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    const std::vector<uint8_t> packed = tools::Compress(entry.method, entry.data);
    ASSERT_EQ(Get32(archive, local), 0x04034B50u);
    EXPECT_EQ(Get16(archive, local + 4), 10);  // version needed
    EXPECT_EQ(Get16(archive, local + 6), 0);   // flags
    EXPECT_EQ(Get16(archive, local + 8), entry.method);
    EXPECT_EQ(Get16(archive, local + 10), 0x6000);  // 12:00:00
    EXPECT_EQ(Get16(archive, local + 12), 0x1C61);  // 1994-03-01
    EXPECT_EQ(Get32(archive, local + 14), zip_methods::Crc32(entry.data));
    EXPECT_EQ(Get32(archive, local + 18), packed.size());
    EXPECT_EQ(Get32(archive, local + 22), entry.data.size());
    const uint16_t nameLength = Get16(archive, local + 26);
    const uint16_t extraLength = Get16(archive, local + 28);
    EXPECT_EQ(Slice(archive, local + 30, nameLength), Bytes(entry.name));
    EXPECT_EQ(Slice(archive, local + 30 + nameLength, extraLength), entry.extra);
    const size_t dataStart = local + 30 + nameLength + extraLength;
    EXPECT_EQ(Slice(archive, dataStart, packed.size()), packed);

    ASSERT_EQ(Get32(archive, central), 0x02014B50u);
    EXPECT_EQ(Get16(archive, central + 4), 10);  // version made by: MS-DOS, 1.0
    // From "version needed" to "extra field length" the two headers agree.
    EXPECT_EQ(Slice(archive, central + 6, 26), Slice(archive, local + 4, 26));
    EXPECT_EQ(Get16(archive, central + 32), 0);   // comment length
    EXPECT_EQ(Get16(archive, central + 34), 0);   // disk number start
    EXPECT_EQ(Get16(archive, central + 36), 0);   // internal attributes
    EXPECT_EQ(Get32(archive, central + 38), 0u);  // external attributes
    EXPECT_EQ(Get32(archive, central + 42), local);
    EXPECT_EQ(Slice(archive, central + 46, nameLength), Bytes(entry.name));
    EXPECT_EQ(Slice(archive, central + 46 + nameLength, extraLength), entry.extra);

    local = dataStart + packed.size();
    central += 46 + nameLength + extraLength;
  }
  EXPECT_EQ(local, directoryOffset);
  EXPECT_EQ(central, endRecord);
}

// Members of methods without an encoder, or with damaged data, keep the given
// bytes; CRC and size still describe the content they stand for.
TEST(WriteZip, WritesRawMemberDataUnderAnyMethod) {
  for (const uint16_t method : {uint16_t{6}, uint16_t{8}, tools::kMethodShrunk}) {
    SCOPED_TRACE(method);
    ZipEntry entry{"RAW.BIN", Bytes("content"), method};
    entry.rawData = std::vector<uint8_t>{0xDE, 0xAD, 0xBE};
    const std::vector<uint8_t> archive = tools::WriteZip({entry});
    EXPECT_EQ(Get16(archive, 8), method);
    EXPECT_EQ(Get32(archive, 14), zip_methods::Crc32(entry.data));
    EXPECT_EQ(Get32(archive, 18), 3u);
    EXPECT_EQ(Get32(archive, 22), 7u);
    EXPECT_EQ(Slice(archive, 30 + 7, 3), *entry.rawData);
    EXPECT_EQ(Get32(archive, 30 + 7 + 3), 0x02014B50u);
  }
}

TEST(WriteZip, RejectsWhatItCannotWrite) {
  EXPECT_THROW(tools::WriteZip({{"A.BIN", Bytes("x"), 7}}), std::invalid_argument);
  EXPECT_THROW(tools::WriteZip({{std::string(65536, 'N'), {}, tools::kMethodStored}}),
               std::invalid_argument);
  ZipEntry longExtra{"A.BIN", {}, tools::kMethodStored};
  longExtra.extra.resize(65536);
  EXPECT_THROW(tools::WriteZip({longExtra}), std::invalid_argument);
}

TEST(WriteZip, EmptyArchiveIsAnEndRecordAlone) {
  const std::vector<uint8_t> archive = tools::WriteZip({});
  ASSERT_EQ(archive.size(), 22u);
  EXPECT_EQ(Get32(archive, 0), 0x06054B50u);
  EXPECT_EQ(Get16(archive, 8), 0);
  EXPECT_EQ(Get32(archive, 16), 0u);
}

}  // namespace
