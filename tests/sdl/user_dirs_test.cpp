#include "host/sdl/user_dirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/support/test_files.h"

namespace host::sdl {
namespace {

TEST(UserDirs, DataDirectoryFollowsTheBaseDirectoryRules) {
  EXPECT_EQ(DataDirectory("/data", "/home/u"), "/data/quintaro");
  EXPECT_EQ(DataDirectory("", "/home/u"), "/home/u/.local/share/quintaro");
  // Relative values are ignored, as the rules say.
  EXPECT_EQ(DataDirectory("data", "/home/u"), "/home/u/.local/share/quintaro");
  EXPECT_EQ(DataDirectory("", ""), "");
  EXPECT_EQ(DataDirectory("", "home"), "");
}

class Folder : public testing::Test {
 protected:
  const test_support::TempFolder temp_;
  const std::filesystem::path root_ = temp_.path();
};

TEST_F(Folder, ScreenshotsGoToPicturesWhenThereAreAny) {
  const std::filesystem::path data = "/d/quintaro";
  EXPECT_EQ(ScreenshotDirectory("/pics", root_.string(), data), "/pics/quintaro");
  EXPECT_EQ(ScreenshotDirectory("", root_.string(), data), "/d/quintaro/screenshots");
  std::filesystem::create_directory(root_ / "Pictures");
  EXPECT_EQ(ScreenshotDirectory("", root_.string(), data), root_ / "Pictures" / "quintaro");
  EXPECT_EQ(ScreenshotDirectory("", "", {}), "");
}

TEST_F(Folder, FreeFileNameNeverReusesANameTakenWithAnyExtension) {
  EXPECT_EQ(FreeFileName(root_, "printout", "2024-05-01-153012", {".prn", ".txt"}),
            root_ / "printout-2024-05-01-153012");
  std::ofstream(root_ / "printout-2024-05-01-153012.txt") << "";
  EXPECT_EQ(FreeFileName(root_, "printout", "2024-05-01-153012", {".prn", ".txt"}),
            root_ / "printout-2024-05-01-153012-2");
  std::ofstream(root_ / "printout-2024-05-01-153012-2.prn") << "";
  EXPECT_EQ(FreeFileName(root_, "printout", "2024-05-01-153012", {".prn", ".txt"}),
            root_ / "printout-2024-05-01-153012-3");
}

TEST(UserDirs, LocalTimeStampSortsAsTime) {
  EXPECT_TRUE(std::regex_match(LocalTimeStamp(), std::regex(R"(\d{4}-\d{2}-\d{2}-\d{6})")));
}

}  // namespace
}  // namespace host::sdl
