#include "archive/zip_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_pool.h"
#include "platform/program.h"
#include "platform/video_bios.h"
#include "tests/archive/archive_test_support.h"
#include "tests/support/exit_code.h"
#include "tools/zip/zip_writer.h"

namespace archive_test {
namespace {

using tools::WriteZip;
using tools::ZipEntry;

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// The walker takes any name an archive holds, paths included.
ZipEntry Stored(std::string name, std::string_view text) {
  return {.name = std::move(name), .data = Text(text), .pathName = true};
}

class ZipWalkerTest : public ArchiveTest {};

TEST_F(ZipWalkerTest, MatchingMembersLandOneBehindTheOtherAndTheRestIsUntouched) {
  const Bytes archive = WriteZip({Stored("A.TXT", "first|"), Stored("B.TXT", "other"),
                                  Stored("a.txt", "second|"), Stored("EMPTY.TXT", "")});
  const Extraction result = Extract(archive, "A.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Text("first|second|"));
  EXPECT_TRUE(result.tailUntouched);
  EXPECT_EQ(result.console, "");
}

TEST_F(ZipWalkerTest, NoMatchLeavesTheDestinationAlone) {
  const Extraction result = Extract(WriteZip({Stored("A.TXT", "x")}), "B.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_TRUE(result.output.empty());
  EXPECT_TRUE(result.tailUntouched);
}

TEST_F(ZipWalkerTest, StoredMemberOfSizeZeroWritesNothingAndTheWalkGoesOn) {
  const Extraction result =
      Extract(WriteZip({Stored("A.TXT", ""), Stored("A.TXT", "after")}), "A.TXT");
  EXPECT_EQ(result.output, Text("after"));
}

TEST_F(ZipWalkerTest, UnknownMethodIsSkippedWithTwoLinesOnlyWhenItMatches) {
  const std::vector<ZipEntry> entries = {
      Stored("A.TXT", "one"), RawMember("X.TXT", 8, Text("deflated?")),
      RawMember("Y.TXT", 6, Text("imploded?")), Stored("A.TXT", "two")};
  const Extraction skipped = Extract(WriteZip(entries), "A.TXT");
  EXPECT_EQ(skipped.output, Text("onetwo"));
  EXPECT_EQ(skipped.console, "");

  platform::ResetPrograms();
  const Extraction reported = Extract(WriteZip(entries), "X.TXT");
  EXPECT_FALSE(reported.exitCode);
  EXPECT_TRUE(reported.output.empty());
  EXPECT_TRUE(reported.tailUntouched);
  EXPECT_EQ(reported.console, "Unknown compression method used on X.TXT\nSkipping X.TXT ...\n");
  // The program goes on, with nothing to show: the damage is noted for a host.
  ASSERT_TRUE(platform::FirstDamage());
  EXPECT_EQ(platform::FirstDamage()->what, "holds X.TXT packed in a way not read here");
}

TEST_F(ZipWalkerTest, NothingBehindTheFirstCentralHeaderIsRead) {
  Bytes archive = WriteZip({Stored("A.TXT", "kept")});
  const std::size_t central = archive.size() - 22 - (46 + 5);
  ASSERT_EQ(archive[central + 2], 1);
  for (std::size_t i = central + 4; i < archive.size(); ++i) archive[i] = 0xEE;
  const Extraction result = Extract(archive, "A.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Text("kept"));
}

TEST_F(ZipWalkerTest, NamesCompareAsDosNames) {
  const Bytes archive = WriteZip(
      {Stored("TEXT/CREDITS.TXT", "slash"), Stored("TEXT\\CREDITS.TXT", "backslash"),
       Stored("credits.txt", "lower"), Stored("CREDITS", "bare"), Stored("credits.txtx", "long")});
  EXPECT_EQ(Extract(archive, "CREDITS.TXT").output, Text("lowerlong"));
  EXPECT_EQ(Extract(archive, "*.*").output, Text("slashlowerbarelong"));
}

struct FatalCase {
  const char* what;
  Bytes archive;
  std::string message;
};

Bytes WithExtraOf(std::size_t size) {
  ZipEntry entry = Stored("OTHER.TXT", "x");
  entry.extra.assign(size, 0);
  return WriteZip({Stored("A.TXT", "a"), entry, Stored("A.TXT", "b")});
}

// Archive bytes with one local header field changed: the writer refuses names
// and fields that do not fit, so the damage is done afterwards.
Bytes WithNameLength(std::uint16_t length) {
  Bytes archive = WriteZip({Stored("A.TXT", "a")});
  archive[26] = static_cast<std::uint8_t>(length);
  archive[27] = static_cast<std::uint8_t>(length >> 8);
  return archive;
}

Bytes WithoutCentralDirectory(const Bytes& archive, std::size_t localBytes) {
  return Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(localBytes));
}

TEST_F(ZipWalkerTest, DamagedHeadersEndTheProgramInTextModeWithExitCodeZero) {
  const Bytes one = WriteZip({Stored("A.TXT", "abc")});
  const std::size_t oneLocal = 30 + 5 + 3;
  Bytes stub = Text("MZ self-extractor");
  stub.insert(stub.end(), one.begin(), one.end());
  const Bytes endRecordOnly = WriteZip({});
  const std::vector<FatalCase> cases = {
      {"self-extracting stub", stub, "Missing or invalid local file header in TEST.ZIP"},
      {"no members", endRecordOnly, "Missing or invalid local file header in TEST.ZIP"},
      {"extracted last member, no central directory", WithoutCentralDirectory(one, oneLocal),
       "Missing or invalid local file header in TEST.ZIP"},
      {"name of 256", WithNameLength(256), "Filename of compressed file exceeds 255 characters!"},
      {"extra field of 256 in a member not asked for", WithExtraOf(256),
       "Extra field of compressed file exceeds 255 characters!"},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetVideoMode(platform::VideoMode::Graphics320x200);
    const Extraction result = Extract(c.archive, "A.TXT");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Text80x25);
    EXPECT_EQ(result.console, "\n" + c.message + "\nReturning to DOS\n\n");
  }
}

TEST_F(ZipWalkerTest, ExtraFieldOf255IsRead) {
  const Extraction result = Extract(WithExtraOf(255), "A.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Text("ab"));
}

TEST_F(ZipWalkerTest, ASkippedLastMemberWithoutCentralDirectoryEndsTheWalkQuietly) {
  const Bytes archive = WriteZip({Stored("A.TXT", "abc"), Stored("B.TXT", "defg")});
  const Extraction result = Extract(WithoutCentralDirectory(archive, 2 * 35 + 7), "A.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Text("abc"));
}

// What the file lacks is made up of FFh bytes up to the stated size, and the
// walk ends there quietly: the member after the cut one is never reached.
TEST_F(ZipWalkerTest, AStoredMemberCutShortIsCompletedWithFFhBytes) {
  const Bytes archive = WriteZip({Stored("A.TXT", "abcdefgh"), Stored("A.TXT", "next")});
  const Bytes cut = WithoutCentralDirectory(archive, 35 + 5);
  const Extraction result = Extract(cut, "A.TXT");
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(result.output, Text("abcde\xFF\xFF\xFF"));
  EXPECT_TRUE(result.tailUntouched);

  // The padding stops at the end of the destination, as the member's bytes do.
  EXPECT_EQ(Extract(cut, "A.TXT", 6).output, Text("abcde\xFF"));
  // A member that states far more than the destination holds: FFh bytes up to
  // the destination's end, and no more.
  Bytes huge = cut;
  huge[18] = 0xFF;  // compressed size 7FFFh
  huge[19] = 0x7F;
  const Extraction filled = Extract(huge, "A.TXT");
  EXPECT_FALSE(filled.exitCode);
  ASSERT_EQ(filled.output.size(), kArticleBufferSize);
  EXPECT_EQ(filled.output[kArticleBufferSize - 1], 0xFF);
}

TEST_F(ZipWalkerTest, OutputStopsAtTheDestinationsEndAndTheWalkGoesOn) {
  const Bytes archive =
      WriteZip({Stored("A.TXT", "0123456789"), Stored("B.TXT", "b"), Stored("A.TXT", "more")});
  const Extraction result = Extract(archive, "A.TXT", 4);
  EXPECT_FALSE(result.exitCode);
  EXPECT_EQ(result.output, Text("0123"));

  // The walk reached the members behind: a damaged header there still counts.
  Bytes damaged = archive;
  damaged[2 * 30 + 5 + 10 + 5 + 1 + 28] = 0xFF;  // extra field length of the third member
  damaged[2 * 30 + 5 + 10 + 5 + 1 + 29] = 0xFF;
  EXPECT_EQ(Extract(damaged, "A.TXT", 4).exitCode, 0);
}

TEST_F(ZipWalkerTest, MissingArchiveEndsWithARunTimeError) {
  EXPECT_EQ(test_support::ExitCodeOf([] { archive::ExtractMembers("NOPE.ZIP", "A.TXT", {}); }),
            103);
}

TEST_F(ZipWalkerTest, BuffersAndTablesGoBackToThePool) {
  const std::uint32_t before = platform::MemAvail();
  const Bytes text = Text("pool pool pool pool pool pool pool");
  std::vector<ZipEntry> entries;
  for (std::uint16_t method = 0; method <= 5; ++method)
    entries.push_back({.name = "A.TXT", .data = text, .method = method});
  const Extraction result = Extract(WriteZip(entries), "A.TXT");
  EXPECT_EQ(result.output.size(), 6 * text.size());
  EXPECT_EQ(platform::MemAvail(), before);
}

}  // namespace
}  // namespace archive_test
