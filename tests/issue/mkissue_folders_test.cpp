// The mkissue program on a contributor's sources and an output folder others
// can write to: it reads only regular files of a bounded size inside the
// source folder, never through a link, a FIFO or a device, and its files
// replace only regular files of the output folder, never writing through a
// link. MKISSUE_PATH names the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

struct MkissueRun {
  int exitCode;
  std::string err;
};

MkissueRun RunMkissue(const test_support::TempFolder& folder) {
  const std::string command = std::string(MKISSUE_PATH) + " '" + (folder / "sources").string() +
                              "' '" + (folder / "out").string() + "' >/dev/null 2>'" +
                              (folder / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return {WEXITSTATUS(status), test_support::ReadFileText(folder / "err.txt")};
}

// A whole issue's sources: one article and an NFO.COM that only returns.
void WriteSources(const test_support::TempFolder& folder) {
  folder.Write("sources/catalogue.txt", "1\ttext\tA\ta.txt\n");
  folder.Write("sources/articles/a.txt", "hello\n|\n");
  folder.Write("sources/nfo/nfo.asm", "org 100h\nret\n");
  folder.Write("outside/target.txt", "the editor's own");
  folder.MakeDirectory("out");
}

struct HostileFolder {
  const char* what;
  std::function<void(const test_support::TempFolder&)> plant;
  std::string place;  // below the folder: what the message names
  std::string why;
  friend void PrintTo(const HostileFolder& c, std::ostream* out) { *out << c.what; }
};

std::string CaseName(const ::testing::TestParamInfo<HostileFolder>& info) {
  return info.param.what;
}

class MkissueFolderTest : public ::testing::TestWithParam<HostileFolder> {};

TEST_P(MkissueFolderTest, RefusesWithAMessageAndTouchesNothing) {
  const HostileFolder& c = GetParam();
  test_support::TempFolder folder;
  WriteSources(folder);
  c.plant(folder);
  const MkissueRun run = RunMkissue(folder);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "mkissue: " + (folder / c.place).string() + ": " + c.why + "\n");
  EXPECT_EQ(test_support::ReadFileText(folder / "outside/target.txt"), "the editor's own");
  EXPECT_FALSE(fs::exists(folder / "out/GFX.DAT"));
  for (const auto& entry : fs::directory_iterator(folder / "out")) {
    EXPECT_NE(entry.path().filename().string().rfind(".mkissue-", 0), 0u) << "left behind";
  }
}

const std::string kLink = "is a link, not read";
const std::string kNotReplaced = "not a regular file, not replaced";

INSTANTIATE_TEST_SUITE_P(
    Strangers, MkissueFolderTest,
    ::testing::Values(
        HostileFolder{"AnArticleThatIsALink",
                      [](const auto& f) {
                        fs::remove(f / "sources/articles/a.txt");
                        fs::create_symlink(f / "outside/target.txt", f / "sources/articles/a.txt");
                      },
                      "sources/articles/a.txt", kLink},
        HostileFolder{"AnArticlesFolderThatIsALink",
                      [](const auto& f) {
                        fs::rename(f / "sources/articles", f / "elsewhere");
                        fs::create_directory_symlink(f / "elsewhere", f / "sources/articles");
                      },
                      "sources/articles/a.txt", "a link or a file stands where a folder goes"},
        HostileFolder{"ACatalogueThatIsDevZero",
                      [](const auto& f) {
                        fs::remove(f / "sources/catalogue.txt");
                        fs::create_symlink("/dev/zero", f / "sources/catalogue.txt");
                      },
                      "sources/catalogue.txt", kLink},
        HostileFolder{"ACatalogueThatIsAFifo",
                      [](const auto& f) {
                        fs::remove(f / "sources/catalogue.txt");
                        ASSERT_EQ(mkfifo((f / "sources/catalogue.txt").c_str(), 0600), 0);
                      },
                      "sources/catalogue.txt", "not a regular file, not read"},
        HostileFolder{"AnOversizedCatalogue",
                      [](const auto& f) {
                        f.Write("sources/catalogue.txt", std::string(1024 * 1024 + 1, '\n'));
                      },
                      "sources/catalogue.txt", "over 1048576 bytes, not read"},
        HostileFolder{"AnEmptyCatalogue",
                      [](const auto& f) { f.Write("sources/catalogue.txt", ""); },
                      "sources/catalogue.txt", "empty"},
        HostileFolder{"ACatalogueWithoutARow",
                      [](const auto& f) { f.Write("sources/catalogue.txt", "\n\r\n"); },
                      "sources/catalogue.txt", "no articles"},
        HostileFolder{
            "ALinkAtAnIssueFile",
            [](const auto& f) { fs::create_symlink(f / "outside/target.txt", f / "out/ART.ZIP"); },
            "out/ART.ZIP", kNotReplaced},
        HostileFolder{"AFolderAtAnIssueFile", [](const auto& f) { f.MakeDirectory("out/NFO.COM"); },
                      "out/NFO.COM", kNotReplaced},
        HostileFolder{
            "ALinkAtThePreviewFolder",
            [](const auto& f) { fs::create_directory_symlink(f / "outside", f / "out/png"); },
            "out/png", "a link or a file stands where the folder goes, not written into"}),
    CaseName);

// The issue's files replace the regular files of a build before, as they
// are, and the work folder goes.
TEST(MkissueFoldersTest, ReplacesRegularFilesAndLeavesNothingElse) {
  test_support::TempFolder folder;
  WriteSources(folder);
  folder.Write("out/ART.ZIP", "an old build");
  folder.Write("out/png/MAIN.VGA.png", "an old preview");
  const MkissueRun run = RunMkissue(folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(test_support::ReadFileText(folder / "out/ART.ZIP"), "an old build");
  EXPECT_NE(test_support::ReadFileText(folder / "out/png/MAIN.VGA.png"), "an old preview");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder / "out")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ART.ZIP", "GFX.DAT", "GFX.FAT", "NFO.COM", "png"}));
}

}  // namespace
