// `artzip x` on archives from strangers, into a folder that already holds the
// person's files and links someone planted: nothing is replaced unless asked
// (-o), a damaged member leaves nothing (or, with -k, NAME.damaged), and no
// write goes through a link out of the target folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/artzip_run.h"
#include "tools/zip/zip_writer.h"
#include "zip_methods/crc32.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

Bytes AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

tools::ZipEntry Member(std::string name, std::string_view text) {
  return {.name = std::move(name), .data = AsBytes(text), .pathName = true};
}

// Its stored bytes are not the content its CRC-32 and size were made from.
tools::ZipEntry Damaged(std::string name) {
  return RawMember(std::move(name), tools::kMethodStored, AsBytes("spoilt"), AsBytes("wanted"));
}

// What artzip says of a Damaged member.
std::string DamageOf(const std::string& name) {
  char text[64];
  std::snprintf(text, sizeof text, "CRC-32 %08x, stated %08x",
                zip_methods::Crc32(AsBytes("spoilt")), zip_methods::Crc32(AsBytes("wanted")));
  return "artzip: " + name + ": " + text + "\n";
}

// The work folder holds dest/ (where members go), outside/ (beside it) and the archive.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct HostileExtract {
  const char* what;
  std::vector<tools::ZipEntry> members;
  std::function<void()> plant;  // what dest/ and outside/ hold before
  std::string options;
  int exitCode;
  std::string err;                                            // the whole of standard error
  std::vector<std::string> dest;                              // what dest/ holds after, sorted
  std::vector<std::string> outside;                           // what outside/ holds after, sorted
  std::vector<std::pair<std::string, std::string>> contents;  // files and what they hold after
  friend void PrintTo(const HostileExtract& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const ::testing::TestParamInfo<HostileExtract>& info) {
  return info.param.what;
}

void Write(const fs::path& path, std::string_view text) { WriteFile(path.string(), AsBytes(text)); }

class HostileExtractTest : public ArchiveTest,
                           public ::testing::WithParamInterface<HostileExtract> {};

TEST_P(HostileExtractTest, KeepsWhatIsThereAndStaysInTheTargetFolder) {
  const HostileExtract& c = GetParam();
  fs::create_directory("dest");
  fs::create_directory("outside");
  Write("outside/target.txt", "outside");
  if (c.plant) c.plant();
  WriteFile("T.ZIP", tools::WriteZip(c.members));
  const ArtzipRun run = RunArtzip("-q x T.ZIP -d dest" + c.options);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(Entries("dest"), c.dest);
  EXPECT_EQ(Entries("outside"), c.outside);
  for (const auto& [file, text] : c.contents) {
    EXPECT_EQ(test_support::ReadFileText(file), text) << file;
  }
}

const std::vector<std::string> kOutsideAlone = {"target.txt"};

INSTANTIATE_TEST_SUITE_P(
    Strangers, HostileExtractTest,
    ::testing::Values(
        HostileExtract{"AnExistingFileIsKept",
                       {Member("KEEP.TXT", "theirs")},
                       [] { Write("dest/KEEP.TXT", "mine"); },
                       "",
                       1,
                       "artzip: KEEP.TXT: exists, skipped\n",
                       {"KEEP.TXT"},
                       kOutsideAlone,
                       {{"dest/KEEP.TXT", "mine"}}},
        HostileExtract{"AnExistingFileIsReplacedWhenAsked",
                       {Member("KEEP.TXT", "theirs")},
                       [] { Write("dest/KEEP.TXT", "mine"); },
                       " -o",
                       0,
                       "",
                       {"KEEP.TXT"},
                       kOutsideAlone,
                       {{"dest/KEEP.TXT", "theirs"}}},
        HostileExtract{"ADamagedMemberLeavesNothing",
                       {Damaged("BAD.TXT"), Member("GOOD.TXT", "g")},
                       {},
                       "",
                       1,
                       DamageOf("BAD.TXT"),
                       {"GOOD.TXT"},
                       kOutsideAlone,
                       {}},
        HostileExtract{"ADamagedMemberReplacesNothingEvenWhenAsked",
                       {Damaged("KEEP.TXT")},
                       [] { Write("dest/KEEP.TXT", "mine"); },
                       " -o",
                       1,
                       DamageOf("KEEP.TXT"),
                       {"KEEP.TXT"},
                       kOutsideAlone,
                       {{"dest/KEEP.TXT", "mine"}}},
        HostileExtract{"ADamagedMemberIsKeptApartWhenAsked",
                       {Damaged("BAD.TXT")},
                       {},
                       " -k",
                       1,
                       DamageOf("BAD.TXT"),
                       {"BAD.TXT.damaged"},
                       kOutsideAlone,
                       {{"dest/BAD.TXT.damaged", "spoilt"}}},
        HostileExtract{"TheSecondMemberOfANameReplacesNotTheFirst",
                       {Member("TWICE.TXT", "first"), Member("TWICE.TXT", "second")},
                       {},
                       "",
                       1,
                       "artzip: TWICE.TXT: exists, skipped\n",
                       {"TWICE.TXT"},
                       kOutsideAlone,
                       {{"dest/TWICE.TXT", "first"}}},
        HostileExtract{"ALinkToAFileOutsideIsNotWrittenThrough",
                       {Member("link.txt", "theirs")},
                       [] { fs::create_symlink("../outside/target.txt", "dest/link.txt"); },
                       "",
                       1,
                       "artzip: link.txt: exists, skipped\n",
                       {"link.txt"},
                       kOutsideAlone,
                       {{"outside/target.txt", "outside"}}},
        HostileExtract{"ALinkIsReplacedNotFollowedWhenAsked",
                       {Member("link.txt", "theirs")},
                       [] { fs::create_symlink("../outside/target.txt", "dest/link.txt"); },
                       " -o",
                       0,
                       "",
                       {"link.txt"},
                       kOutsideAlone,
                       {{"outside/target.txt", "outside"}, {"dest/link.txt", "theirs"}}},
        HostileExtract{"ADanglingLinkCreatesNothingOutside",
                       {Member("new.txt", "theirs")},
                       [] { fs::create_symlink("../outside/new.txt", "dest/new.txt"); },
                       "",
                       1,
                       "artzip: new.txt: exists, skipped\n",
                       {"new.txt"},
                       kOutsideAlone,
                       {}},
        HostileExtract{"ALinkedFolderIsNotEntered",
                       {Member("docs/a.txt", "theirs")},
                       [] { fs::create_directory_symlink("../outside", "dest/docs"); },
                       " -o",
                       1,
                       "artzip: docs/a.txt: a link or a file stands where a folder goes, skipped\n",
                       {"docs"},
                       kOutsideAlone,
                       {}},
        HostileExtract{"AFolderMemberIsNotMadeThroughALinkedFolder",
                       {Member("docs/", ""), Member("docs/sub/", "")},
                       [] { fs::create_directory_symlink("../outside", "dest/docs"); },
                       "",
                       1,
                       "artzip: docs/: a link or a file stands where a folder goes, skipped\n"
                       "artzip: docs/sub/: a link or a file stands where a folder goes, skipped\n",
                       {"docs"},
                       kOutsideAlone,
                       {}},
        // The system calls stop at the NUL: "..<NUL>" is ".." to them.
        HostileExtract{"ANameWithAControlCharacterIsRefused",
                       {Member(std::string("..\0/outside/target.txt", 22), "theirs"),
                        Member("TAB\tX.TXT", "theirs")},
                       {},
                       " -o",
                       1,
                       "artzip: ..^@/outside/target.txt: name holds a control character, skipped\n"
                       "artzip: TAB^IX.TXT: name holds a control character, skipped\n",
                       {},
                       kOutsideAlone,
                       {{"outside/target.txt", "outside"}}},
        // Its temporary name must fit too.
        HostileExtract{"TheLongestNameIsExtracted",
                       {Member(std::string(255, 'L'), "long")},
                       {},
                       "",
                       0,
                       "",
                       {std::string(255, 'L')},
                       kOutsideAlone,
                       {{"dest/" + std::string(255, 'L'), "long"}}},
        HostileExtract{"FoldersAreMadeBelowTheTarget",
                       {Member("a/b/c.txt", "c"), Member("a/d/", "")},
                       {},
                       "",
                       0,
                       "",
                       {"a", "a/b", "a/b/c.txt", "a/d"},
                       kOutsideAlone,
                       {{"dest/a/b/c.txt", "c"}}}),
    CaseName);

TEST_F(ArchiveTest, ArtzipOpensNoArchiveThatIsNotARegularFile) {
  ASSERT_EQ(mkfifo("PIPE.ZIP", 0600), 0);
  fs::create_symlink("/dev/zero", "ZERO.ZIP");
  for (const char* archive : {"PIPE.ZIP", "ZERO.ZIP"}) {
    const ArtzipRun run = RunArtzip(std::string("t ") + archive);
    EXPECT_EQ(run.exitCode, 2) << archive;
    EXPECT_EQ(run.err, std::string("artzip: cannot open ") + archive + ": not a regular file\n");
  }
}

// The archive is the host file named, however a DOS name would read it: not
// another of the same letters in other case, not one in a folder or on a drive
// that "\\" or "C:" would make of it, and not cut short.
TEST_F(ArchiveTest, ArtzipOpensTheFileItIsGiven) {
  struct Case {
    std::string name;
    std::string other;  // what the name would be read as by the DOS rules
  };
  fs::create_directory("sub");
  const Case cases[] = {{"b.zip", "B.ZIP"},
                        {"sub\\x.zip", "sub/x.zip"},
                        {"c:foo.zip", "foo.zip"},
                        {std::string(120, 'n') + ".zip", ""}};
  for (const Case& c : cases) {
    WriteFile(c.name, tools::WriteZip({Member("RIGHT.TXT", "r")}));
    if (!c.other.empty()) WriteFile(c.other, tools::WriteZip({Member("WRONG.TXT", "w")}));
    const ArtzipRun run = RunArtzip("l '" + c.name + "'");
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    EXPECT_NE(run.out.find("RIGHT.TXT"), std::string::npos) << c.name << ": " << run.out;
    EXPECT_EQ(run.out.find("WRONG.TXT"), std::string::npos) << c.name << ": " << run.out;
  }
}

TEST_F(ArchiveTest, ArtzipEscapesC1ControlsInNames) {
  WriteFile("T.ZIP", tools::WriteZip({Member("\xc2\x9b"
                                             "2J\xc2\x9d"
                                             "0;X.TXT",
                                             "x"),
                                      Damaged("\x9b"
                                              "B.TXT")}));
  for (const char* command : {"l T.ZIP", "t T.ZIP", "x T.ZIP -d dest"}) {
    const ArtzipRun run = RunArtzip(command);
    const std::string all = run.out + run.err;
    EXPECT_EQ(all.find("\xc2\x9b"), std::string::npos) << command;
    EXPECT_EQ(all.find('\x9b'), std::string::npos) << command;
    EXPECT_NE(all.find("<U+009B>2J<U+009D>0;X.TXT"), std::string::npos) << command << all;
    EXPECT_NE(all.find("\\x9BB.TXT"), std::string::npos) << command << all;
  }
}

}  // namespace
}  // namespace archive_test
