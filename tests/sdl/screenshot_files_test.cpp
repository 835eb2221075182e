// A screenshot lands in a folder others may write to: a link planted at the
// name the next shot would take must neither be followed nor replaced.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/common/png_writer.h"
#include "host/sdl/user_dirs.h"
#include "tests/support/test_files.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

const RgbImage kPixel{.width = 1, .height = 1, .pixels = {1, 2, 3}};

TEST(ScreenshotFilesTest, ADanglingLinkTakesItsName) {
  const test_support::TempFolder folder;
  fs::create_symlink(folder / "elsewhere" / "planted", folder / "screenshot-T.png");
  EXPECT_EQ(FreeFileName(folder.path(), "screenshot", "T", {".png", "-4x3.png"}),
            folder / "screenshot-T-2");
}

TEST(ScreenshotFilesTest, ANewPictureIsWrittenThroughNoLinkAndOverNoFile) {
  const test_support::TempFolder folder;
  folder.MakeDirectory("elsewhere");
  fs::create_symlink(folder / "elsewhere" / "planted.png", folder / "dangling.png");
  folder.Write("kept.png", "kept");

  EXPECT_FALSE(WritePng(folder / "dangling.png", kPixel, PngFile::New));
  EXPECT_FALSE(fs::exists(folder / "elsewhere" / "planted.png"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.png"));
  EXPECT_FALSE(WritePng(folder / "kept.png", kPixel, PngFile::New));
  EXPECT_EQ(test_support::ReadFileText(folder / "kept.png"), "kept");

  EXPECT_TRUE(WritePng(folder / "fresh.png", kPixel, PngFile::New));
  // The headless runner's captures replace those of an earlier run, as documented.
  EXPECT_TRUE(WritePng(folder / "kept.png", kPixel));
  EXPECT_EQ(test_support::ReadFileText(folder / "kept.png"),
            test_support::ReadFileText(folder / "fresh.png"));
}

}  // namespace
}  // namespace host::sdl
