// The central directory reader that artzip and the archive reader
// share: the end record a comment may hide false ones in, and entries read
// up to the first that is damaged or runs past the bytes.
#include "zip_methods/central_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zip/zip_writer.h"
#include "zip_methods/zip_format.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ThreeMembers() {
  return tools::WriteZip({{.name = "ONE.TXT", .data = {'1'}},
                          {.name = "TWO.TXT", .data = {'2', '2'}, .method = 1},
                          {.name = "THREE.TXT", .data = {'3', '3', '3'}}});
}

// `archive` with a comment of `comment` behind its end record.
Bytes Commented(Bytes archive, const Bytes& comment) {
  const std::size_t record = archive.size() - zip_methods::kEndRecordSize;
  archive[record + 20] = static_cast<std::uint8_t>(comment.size());
  archive[record + 21] = static_cast<std::uint8_t>(comment.size() >> 8);
  archive.insert(archive.end(), comment.begin(), comment.end());
  return archive;
}

// A false end record: 22 bytes that start as one and point nowhere.
Bytes FalseRecord(std::uint8_t commentLength) {
  Bytes record = {'P', 'K', 5, 6};
  record.resize(zip_methods::kEndRecordSize, 0xEE);
  record[20] = commentLength;
  record[21] = 0;
  return record;
}

std::vector<std::string> NamesRead(const Bytes& archive) {
  const std::optional<zip_methods::EndRecord> end = zip_methods::FindEndRecord(archive);
  if (!end) return {"no end record"};
  if (end->directoryOffset > archive.size()) return {"directory out of reach"};
  const zip_methods::CentralDirectory directory = zip_methods::ReadCentralDirectory(
      std::span(archive).subspan(end->directoryOffset), end->entries);
  std::vector<std::string> names;
  for (const zip_methods::CentralEntry& entry : directory.entries) names.push_back(entry.name);
  if (directory.cut) names.push_back("cut");
  return names;
}

const std::vector<std::string> kAll = {"ONE.TXT", "TWO.TXT", "THREE.TXT"};

TEST(CentralDirectory, FindsTheRecordWhoseCommentReachesTheEnd) {
  EXPECT_EQ(NamesRead(ThreeMembers()), kAll);
  EXPECT_EQ(NamesRead(Commented(ThreeMembers(), {'h', 'i'})), kAll);
  // A comment that holds a false record reaching the end itself.
  EXPECT_EQ(NamesRead(Commented(ThreeMembers(), FalseRecord(0))), kAll);
  // Bytes appended after the archive: the last record in reach.
  Bytes appended = ThreeMembers();
  appended.insert(appended.end(), {'j', 'u', 'n', 'k'});
  EXPECT_EQ(NamesRead(appended), kAll);
  EXPECT_EQ(NamesRead(Bytes{'P', 'K', 5}), std::vector<std::string>{"no end record"});
}

TEST(CentralDirectory, StopsAtTheFirstEntryThatIsDamagedOrCut) {
  const Bytes archive = ThreeMembers();
  const std::size_t directory = zip_methods::LittleEndian(archive.data() + archive.size() - 6, 4);
  const std::size_t second = directory + 46 + std::string("ONE.TXT").size();
  Bytes badSignature = archive;
  badSignature[second] = 'X';
  EXPECT_EQ(NamesRead(badSignature), (std::vector<std::string>{"ONE.TXT", "cut"}));
  // The second entry's name runs past the end of the bytes.
  Bytes longName = archive;
  longName[second + 28] = 0xFF;
  longName[second + 29] = 0xFF;
  EXPECT_EQ(NamesRead(longName), (std::vector<std::string>{"ONE.TXT", "cut"}));
  // The record counts more entries than there are.
  Bytes moreCounted = archive;
  moreCounted[archive.size() - 12] = 4;
  EXPECT_EQ(NamesRead(moreCounted),
            (std::vector<std::string>{"ONE.TXT", "TWO.TXT", "THREE.TXT", "cut"}));
}

}  // namespace
