// Archives as issues: where the issue's files are found, what reaches the
// file layer, and hostile archives (names that climb, two files of one name,
// stated sizes and counts past the limits, bombs, damage, an issue packed
// twice), each refused or read within the limits, with a message.
#include "issue_archive/issue_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/pc.h"
#include "tests/support/fake_host.h"
#include "tests/support/issue_zip.h"
#include "tests/support/test_files.h"

namespace issue_archive {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::PackedMember;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// The issue's three files below `prefix`, as a writer of the era might name them.
std::vector<tools::ZipEntry> IssueMembers(const std::string& prefix) {
  return {PackedMember(prefix + "art.zip", Text("art")),
          PackedMember(prefix + "GFX.DAT", Text("gfx")),
          PackedMember(prefix + "Gfx.Fat", Text("fat"))};
}

std::vector<tools::ZipEntry> With(std::vector<tools::ZipEntry> entries,
                                  std::vector<tools::ZipEntry> more) {
  entries.insert(entries.end(), more.begin(), more.end());
  return entries;
}

// Sets the stated uncompressed size of every member named `name` in both of
// its headers.
Bytes StatingSize(Bytes archive, const std::string& name, std::uint32_t size) {
  for (std::size_t at = 0; at + 46 < archive.size(); ++at) {
    const bool local = archive[at] == 'P' && archive[at + 1] == 'K' && archive[at + 2] == 3 &&
                       archive[at + 3] == 4;
    const bool central = archive[at] == 'P' && archive[at + 1] == 'K' && archive[at + 2] == 1 &&
                         archive[at + 3] == 2;
    const std::size_t nameAt = local ? at + 30 : at + 46;
    if ((!local && !central) || archive.size() < nameAt + name.size() ||
        std::string(archive.begin() + static_cast<std::ptrdiff_t>(nameAt),
                    archive.begin() + static_cast<std::ptrdiff_t>(nameAt + name.size())) != name)
      continue;
    const std::size_t field = local ? at + 22 : at + 24;
    for (int i = 0; i < 4; ++i) archive[field + i] = static_cast<std::uint8_t>(size >> 8 * i);
  }
  return archive;
}

class IssueArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_host::Reset();
    folder.Enter();
  }
  void TearDown() override { platform::ReadIssueFromFolder(); }
  test_support::TempFolder folder;
};

std::vector<std::string> Paths(const UnpackedIssue& issue) {
  std::vector<std::string> paths;
  for (const platform::IssueFile& file : issue.files) paths.push_back(file.path);
  return paths;
}

TEST_F(IssueArchiveTest, TheIssueIsFoundAtTheRootOrInItsOneFolder) {
  const UnpackedIssue atRoot = UnpackIssue(tools::WriteZip(IssueMembers("")));
  EXPECT_EQ(atRoot.problem, "");
  EXPECT_EQ(atRoot.folder, "");
  const UnpackedIssue inFolder = UnpackIssue(tools::WriteZip(With(
      IssueMembers("Mag 12/"),
      {PackedMember("Mag 12/extras/Read.Me", Text("more")),
       PackedMember("other/notes.txt", Text("not the issue's")), PackedMember("Mag 12/", {}, 0)})));
  EXPECT_EQ(inFolder.problem, "");
  EXPECT_EQ(inFolder.folder, "Mag 12/");
  EXPECT_EQ(Paths(inFolder),
            (std::vector<std::string>{"GFX.DAT", "Gfx.Fat", "art.zip", "extras/Read.Me"}));
}

// What the file layer then reads is the archive's bytes, under DOS names.
TEST_F(IssueArchiveTest, TheFileLayerReadsTheUnpackedFilesAndNothingIsWritten) {
  const Bytes archive =
      tools::WriteZip(With(IssueMembers("mag/"), {PackedMember("mag/sub/x.txt", Text("deep"))}));
  folder.Write("mag.zip", std::string(archive.begin(), archive.end()));
  const ArchiveOpening opening = ReadIssueFromArchive(folder / "mag.zip");
  ASSERT_TRUE(opening.opened);
  EXPECT_TRUE(opening.messages.empty());
  platform::PowerOn({});
  const auto read = [](std::string_view name) {
    platform::DosFile file;
    platform::OpenFile(file, name);
    if (platform::IoResult() != 0) return std::string("missing");
    std::array<std::uint8_t, 16> buffer{};
    const std::uint16_t count = platform::BlockRead(file, buffer);
    platform::CloseFile(file);
    return std::string(buffer.begin(), buffer.begin() + count);
  };
  EXPECT_EQ(read("ART.ZIP"), "art");
  EXPECT_EQ(read("gfx.fat"), "fat");
  EXPECT_EQ(read("SUB\\X.TXT"), "deep");
  EXPECT_EQ(read("MAG.ZIP"), "missing");  // the folder is not the issue
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"mag.zip"});
}

struct Hostile {
  const char* what;
  std::function<Bytes()> make;
  std::string problem;  // a part of the problem; empty: the issue reads
  std::string note;     // a part of the notes; empty: none
  friend void PrintTo(const Hostile& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const testing::TestParamInfo<Hostile>& info) { return info.param.what; }

class HostileArchive : public IssueArchiveTest, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileArchive, IsRefusedOrReadWithinTheLimitsWithAMessage) {
  const Hostile& c = GetParam();
  const UnpackedIssue issue = UnpackIssue(c.make());
  if (c.problem.empty()) {
    EXPECT_EQ(issue.problem, "");
  } else {
    EXPECT_NE(issue.problem.find(c.problem), std::string::npos) << issue.problem;
    EXPECT_TRUE(issue.files.empty());
  }
  std::string notes;
  for (const std::string& note : issue.notes) notes += note + "\n";
  if (c.note.empty())
    EXPECT_EQ(notes, "");
  else
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  std::uint64_t total = 0;
  for (const platform::IssueFile& file : issue.files) total += file.bytes.size();
  EXPECT_LE(total, kMaxIssueBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Strangers, HostileArchive,
    testing::Values(
        Hostile{"NameClimbingOut",
                [] {
                  return tools::WriteZip({PackedMember("art.zip", Text("a")),
                                          PackedMember("../GFX.DAT", Text("g")),
                                          PackedMember("gfx.fat", Text("f"))});
                },
                "it holds no issue: GFX.DAT is missing",
                "the member ../GFX.DAT has a name that leads outside"},
        Hostile{"NameClimbingOutBesideAGoodIssue",
                [] {
                  return tools::WriteZip(With(
                      IssueMembers(""),
                      {PackedMember("a/../../etc/x", Text("x")),
                       PackedMember("/abs.txt", Text("x")), PackedMember("c:\\dos.txt", Text("x")),
                       PackedMember(std::string("nul\0.txt", 8), Text("x"))}));
                },
                "", "leads outside"},
        Hostile{"TwoArtZips",
                [] {
                  return tools::WriteZip(
                      With(IssueMembers(""), {PackedMember("ART.ZIP", Text("b"))}));
                },
                "it holds two files named ART.ZIP", ""},
        Hostile{
            "FourGigabytesStated",
            [] { return StatingSize(tools::WriteZip(IssueMembers("")), "GFX.DAT", 0xFFFFFFFF); },
            "its file GFX.DAT states 4096 MB, more than the 128 MB", ""},
        Hostile{"MoreThanTheIssueMayHaveTogether",
                [] {
                  Bytes archive = tools::WriteZip(IssueMembers(""));
                  for (const char* name : {"art.zip", "GFX.DAT", "Gfx.Fat"})
                    archive = StatingSize(archive, name, 100u << 20);
                  return archive;
                },
                "it unpacks to more than the 256 MB", ""},
        Hostile{"ABombStoppedAtItsStatedSize",
                [] {
                  tools::ZipEntry bomb = PackedMember("GFX.DAT", Bytes(1000, 0));
                  bomb.rawData = test_support::RawDeflated(Bytes(64u << 20, 0));
                  return tools::WriteZip({PackedMember("art.zip", Text("a")), bomb,
                                          PackedMember("gfx.fat", Text("f"))});
                },
                "its file GFX.DAT unpacks to 1001 bytes where it states 1000", ""},
        Hostile{"AllTheMembersAZipCanCount",
                [] {
                  std::vector<tools::ZipEntry> members(0xFFFF);
                  for (std::size_t i = 0; i < members.size(); ++i)
                    members[i].name = "F" + std::to_string(i);
                  return tools::WriteZip(members);
                },
                "it holds 65535 members; an issue's archive may hold at most 4096", ""},
        Hostile{"AnIssuePackedTwice",
                [] {
                  const Bytes issue = tools::WriteZip(IssueMembers(""));
                  const Bytes inner = tools::WriteZip({PackedMember("issue.zip", issue)});
                  return tools::WriteZip({PackedMember("outer.zip", inner)});
                },
                "it holds no issue: ART.ZIP, GFX.DAT and GFX.FAT are missing; it holds outer.zip, "
                "itself an archive",
                ""},
        Hostile{"TwoIssues",
                [] { return tools::WriteZip(With(IssueMembers("one/"), IssueMembers("two/"))); },
                "it holds more than one issue (in one/ and two/)", ""},
        Hostile{"ADamagedMember",
                [] {
                  tools::ZipEntry damaged = PackedMember("GFX.DAT", Text("gfx"), 0);
                  damaged.rawData = Text("gfy");
                  return tools::WriteZip({PackedMember("art.zip", Text("a")), damaged,
                                          PackedMember("gfx.fat", Text("f"))});
                },
                "its file GFX.DAT is damaged (its CRC-32 does not match)", ""},
        Hostile{"AnEncryptedMember",
                [] {
                  tools::ZipEntry locked = PackedMember("GFX.DAT", Text("gfx"), 0);
                  locked.flags = 1;
                  return tools::WriteZip({PackedMember("art.zip", Text("a")), locked,
                                          PackedMember("gfx.fat", Text("f"))});
                },
                "its file GFX.DAT is encrypted", ""},
        Hostile{"AnUnknownMethod",
                [] {
                  tools::ZipEntry odd = PackedMember("GFX.DAT", Text("gfx"), 0);
                  odd.method = 12;
                  odd.rawData = Text("BZh");
                  return tools::WriteZip({PackedMember("art.zip", Text("a")), odd,
                                          PackedMember("gfx.fat", Text("f"))});
                },
                "is packed by method 12", ""},
        Hostile{"CutShort",
                [] {
                  Bytes archive = tools::WriteZip(IssueMembers(""));
                  archive.erase(archive.begin() + 40, archive.begin() + 60);
                  return archive;
                },
                "it is damaged", ""},
        Hostile{"NoZipAtAll", [] { return Text("GIF89a, not an issue"); }, "it is no ZIP archive",
                ""}),
    CaseName);

}  // namespace
}  // namespace issue_archive
