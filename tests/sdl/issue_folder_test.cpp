#include "host/sdl/issue_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_files.h"

namespace host::sdl {
namespace {

class IssueFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "empty");
    std::filesystem::create_directories(root_ / "lower");
    std::filesystem::create_directories(root_ / "upper");
    std::filesystem::create_directories(root_ / "dir-named-gfx" / "GFX.DAT");
    std::ofstream(root_ / "lower" / "gfx.dat") << "pack";
    std::ofstream(root_ / "upper" / "GFX.DAT") << "pack";
  }
  const test_support::TempFolder folder_{"quintaro-issue-folder"};
  const std::filesystem::path& root_ = folder_.path();
};

TEST_F(IssueFolder, AnIssueIsAFolderWithGfxDatInAnyCase) {
  EXPECT_TRUE(HoldsIssue(root_ / "upper"));
  EXPECT_TRUE(HoldsIssue(root_ / "lower"));
  EXPECT_FALSE(HoldsIssue(root_ / "empty"));
  EXPECT_FALSE(HoldsIssue(root_ / "dir-named-gfx"));
  EXPECT_FALSE(HoldsIssue(root_ / "missing"));
}

TEST_F(IssueFolder, TheCurrentFolderWinsOnlyWhenItHoldsAnIssue) {
  const auto installed = root_ / "installed";
  EXPECT_EQ(DefaultIssueFolder(root_ / "upper", installed), root_ / "upper");
  EXPECT_EQ(DefaultIssueFolder(root_ / "empty", installed), installed);
}

TEST_F(IssueFolder, ADroppedIssueFileStandsForItsFolderAnyOtherPathForItself) {
  std::ofstream(root_ / "lower" / "art.zip") << "zip";
  std::ofstream(root_ / "mag.zip") << "zip";
  EXPECT_EQ(IssueOfDrop(root_ / "lower" / "gfx.dat"), root_ / "lower");
  EXPECT_EQ(IssueOfDrop(root_ / "upper" / "GFX.DAT"), root_ / "upper");
  EXPECT_EQ(IssueOfDrop(root_ / "lower" / "art.zip"), root_ / "lower");
  EXPECT_EQ(IssueOfDrop(root_ / "mag.zip"), root_ / "mag.zip");
  EXPECT_EQ(IssueOfDrop(root_ / "upper"), root_ / "upper");
  // A folder named as an issue's file is a folder.
  EXPECT_EQ(IssueOfDrop(root_ / "dir-named-gfx" / "GFX.DAT"), root_ / "dir-named-gfx" / "GFX.DAT");
}

TEST_F(IssueFolder, ProblemsNameTheFolderAndWhatIsMissing) {
  EXPECT_EQ(IssueProblem(root_ / "upper"), std::nullopt);
  const auto missing = IssueProblem(root_ / "missing");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find("no issue folder"), std::string::npos) << *missing;
  const auto empty = IssueProblem(root_ / "empty");
  ASSERT_TRUE(empty);
  EXPECT_NE(empty->find("GFX.DAT is missing"), std::string::npos) << *empty;
}

TEST(InstalledIssue, IsFoundFromTheProgramsOwnFolder) {
  EXPECT_EQ(InstalledIssueFolder("/opt/q/usr/bin/quintaro", "../share/quintaro/issue"),
            "/opt/q/usr/share/quintaro/issue");
  EXPECT_EQ(InstalledIssueFolder("/usr/bin/quintaro", "../share/quintaro/issue"),
            "/usr/share/quintaro/issue");
}

}  // namespace
}  // namespace host::sdl
