#include "host/sdl/printouts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace host::sdl {
namespace {

bool Print(std::string_view text, std::uint64_t micros) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return WritePrintout(bytes, micros);
}

class Printouts : public testing::Test {
 protected:
  void SetUp() override { ResetPrintouts(folder_); }
  void TearDown() override { ResetPrintouts({}); }
  const test_support::TempFolder temp_;
  const std::filesystem::path root_ = temp_.path();
  const std::filesystem::path folder_ = root_ / "quintaro" / "printouts";
};

constexpr std::uint64_t kSecond = 1'000'000;

TEST_F(Printouts, AJobEndsAfterTwoQuietSecondsAndTheNextBytesStartAnother) {
  ASSERT_TRUE(Print("\xC4\xC4\r\n", 0));
  const auto first = PrintoutInProgress();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->parent_path(), folder_);        // the folder is made on demand
  ASSERT_TRUE(Print("one\r\n", kSecond * 3 / 2));  // 1.5 s later: the same job
  EXPECT_EQ(PrintoutInProgress(), first);
  EXPECT_FALSE(EndQuietPrintout(kSecond * 3 / 2 + kPrintoutQuietMicros - 1));
  EXPECT_EQ(PrintoutDeadline(), kSecond * 3 / 2 + kPrintoutQuietMicros);

  // 2 s after the last byte the job is over, even before anyone asks.
  ASSERT_TRUE(Print("two\r\n", kSecond * 3 / 2 + kPrintoutQuietMicros));
  const auto second = PrintoutInProgress();
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second, first);
  EXPECT_EQ(EndQuietPrintout(kSecond * 10), second);
  EXPECT_FALSE(PrintoutInProgress());
  EXPECT_FALSE(PrintoutDeadline());

  EXPECT_EQ(test_support::ReadFileText(first->string() + ".prn"), "\xC4\xC4\r\none\r\n");
  EXPECT_EQ(test_support::ReadFileText(first->string() + ".txt"), "\u2500\u2500\none\n");
  EXPECT_EQ(test_support::ReadFileText(second->string() + ".prn"), "two\r\n");
  EXPECT_EQ(test_support::ReadFileText(second->string() + ".txt"), "two\n");
}

TEST_F(Printouts, ForcedEndClosesTheJobAtOnce) {
  ASSERT_TRUE(Print("x", 0));
  EXPECT_FALSE(EndQuietPrintout(1));
  EXPECT_TRUE(EndQuietPrintout(1, true));
  EXPECT_FALSE(EndQuietPrintout(1, true));
}

TEST_F(Printouts, AnUnwritableFolderIsAPrinterOffLineUntilItCanBeWritten) {
  // A file where the folder should be.
  std::filesystem::create_directories(root_ / "quintaro");
  std::ofstream(folder_) << "in the way";
  EXPECT_FALSE(Print("lost", 0));
  EXPECT_FALSE(PrintoutInProgress());
  std::filesystem::remove(folder_);
  EXPECT_TRUE(Print("kept", 1));
  EXPECT_EQ(test_support::ReadFileText(PrintoutInProgress()->string() + ".prn"), "kept");
}

// A job's two files are made together or not at all; what stands in their way
// is someone else's and stays as it was.
TEST_F(Printouts, AJobWhoseTextCannotBeMadeLeavesNoRawFile) {
  std::filesystem::create_directories(folder_);
  const std::filesystem::path stem = folder_ / "printout-1";
  std::filesystem::create_directory_symlink(root_ / "nowhere", stem.string() + ".txt");
  EXPECT_FALSE(CreatePrintoutFiles(stem));
  EXPECT_FALSE(std::filesystem::exists(stem.string() + ".prn"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "nowhere"));  // the link was not followed
}

TEST_F(Printouts, AJobWhoseRawFileExistsLeavesThatFileAlone) {
  std::filesystem::create_directories(folder_);
  const std::filesystem::path stem = folder_ / "printout-1";
  std::ofstream(stem.string() + ".prn") << "earlier";
  EXPECT_FALSE(CreatePrintoutFiles(stem));
  EXPECT_EQ(test_support::ReadFileText(stem.string() + ".prn"), "earlier");
  EXPECT_FALSE(std::filesystem::exists(stem.string() + ".txt"));
}

TEST_F(Printouts, NoFolderMeansNoPrinter) {
  ResetPrintouts({});
  EXPECT_FALSE(Print("x", 0));
}

}  // namespace
}  // namespace host::sdl
