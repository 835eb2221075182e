// The export of an issue given as its ZIP archive against the export of the
// same issue's folder: the same edition, file for file and byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/export/export_run.h"
#include "tests/support/issue_zip.h"
#include "tests/support/test_files.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

TEST(ArchiveExport, TheZippedSampleIssueWritesTheSameEdition) {
  const test_support::TempFolder work("quintaro-export-zip");
  test_support::ZipFolder(QUINTARO_SAMPLE_ISSUE, work / "mag.zip", "mag/");
  const ExportResult fromFolder = RunExport(QUINTARO_SAMPLE_ISSUE, work / "folder");
  const ExportResult fromArchive = RunExport(work / "mag.zip", work / "archive");
  ASSERT_EQ(fromFolder.exitCode, 0) << fromFolder.errors;
  EXPECT_EQ(fromArchive.exitCode, 0) << fromArchive.errors;
  EXPECT_EQ(fromArchive.errors, fromFolder.errors);
  const std::string listing = FolderListing(work / "folder");
  ASSERT_EQ(FolderListing(work / "archive"), listing);
  for (const auto& file : fs::recursive_directory_iterator(work / "folder")) {
    if (!file.is_regular_file()) continue;
    const fs::path relative = fs::relative(file.path(), work / "folder");
    EXPECT_EQ(test_support::ReadFileText(work / "archive" / relative),
              test_support::ReadFileText(file.path()))
        << relative;
  }
}

TEST(ArchiveExport, AnArchiveWithoutAnIssueSaysWhatItLacksAndWritesNothing) {
  const test_support::TempFolder work("quintaro-export-zip");
  const std::vector<std::uint8_t> bytes =
      tools::WriteZip({test_support::PackedMember("mag/gfx.dat", {1, 2, 3}),
                       test_support::PackedMember("mag/readme.txt", {'x'})});
  work.Write("mag.zip", std::string(bytes.begin(), bytes.end()));
  const ExportResult result = RunExport(work / "mag.zip", work / "out");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.errors.find("ART.ZIP and GFX.FAT are missing"), std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(work / "out"));
}

}  // namespace
}  // namespace export_test
