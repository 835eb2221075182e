// What the export does when part of an issue cannot be had: an article that
// is missing, damaged or packed with an unknown method is reported and listed,
// and the rest comes through (exit code 1); a pack or archive that cannot be
// read at all stops it (exit code 2). Nothing is written outside the output
// folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/export/export_run.h"
#include "tests/export/full_test_issue.h"
#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"
#include "tools/zip/bit_writer.h"

namespace export_test {
namespace {

// The export's folder lives as long as the result that names it.
struct Exported {
  std::shared_ptr<const test_support::TempFolder> folder;
  ExportResult result;
  std::filesystem::path edition;
};

Exported ExportTestIssue(const TestIssue& issue, const std::string& args = {}) {
  auto folder = std::make_shared<const test_support::TempFolder>("quintaro-export");
  WriteTestIssue(issue, *folder / "issue");
  return {folder, RunExport(*folder / "issue", *folder / "edition", args), *folder / "edition"};
}

std::string Read(const std::filesystem::path& path) { return test_support::ReadFileText(path); }

TEST(ExportFailures, AWholeIssueExportsWithEveryLinkResolving) {
  const Exported run = ExportTestIssue(FullTestIssue());
  ASSERT_EQ(run.result.exitCode, 0) << run.result.errors;
  EXPECT_EQ(run.result.errors, "");
  // Lines as the reader lays them out: CR dropped, the empty text between the
  // last LF and the end mark a line of 40 blanks.
  EXPECT_EQ(Read(run.edition / "02-credits.txt"),
            "row 2, line 1\nrow 2, line 2\nrow 2, line 3\n"
            "row 2, line 4\nrow 2, line 5\n" +
                std::string(40, ' ') + "\n");
  EXPECT_EQ(CheckEdition(run.edition), "");
}

struct UnavailableCase {
  const char* name;
  int row;                                 // the row that cannot be had
  std::function<void(TestIssue&)> damage;  // what is done to the issue
  const char* words;                       // what stderr says about it
};

// A shrunk member whose escape code 256 is followed by 3, which the reader
// answers by ending the program.
std::vector<std::uint8_t> BadShrinkEscape() {
  tools::BitWriter bits;
  for (const std::uint32_t code : {65u, 256u, 3u, 66u}) bits.Write(code, 9);
  return bits.Finish();
}

const UnavailableCase kUnavailableCases[] = {
    {"MissingMember", 5,
     [](TestIssue& i) { std::erase_if(i.members, [](auto& m) { return m.name == "CHARTS.TXT"; }); },
     "CHARTS.TXT is not in ART.ZIP"},
    {"CrcMismatch", 2,
     [](TestIssue& i) {
       tools::ZipEntry& m = *FindMember(i, "CREDITS.TXT");
       m.method = tools::kMethodStored;
       m.rawData = m.data;
       m.rawData->at(4) ^= 1;
     },
     "CREDITS.TXT: damaged, CRC-32"},
    {"CutShort", 3,
     [](TestIssue& i) {
       tools::ZipEntry& m = *FindMember(i, "EDITO.TXT");
       m.rawData = tools::Compress(m.method, m.data);
       m.rawData->resize(m.rawData->size() / 2);
     },
     "EDITO.TXT: damaged, unpacks to"},
    {"UnknownMethod", 8,
     [](TestIssue& i) {
       tools::ZipEntry& m = *FindMember(i, "rev-demo.txt");
       m.method = 6;
       m.rawData = std::vector<std::uint8_t>{1, 2, 3};
     },
     "Unknown compression method used on REV-DEMO.TXT; Skipping REV-DEMO.TXT ..."},
    {"BadShrinkEscape", 7,
     [](TestIssue& i) {
       tools::ZipEntry& m = *FindMember(i, "music.txt");
       m.method = 1;
       m.rawData = BadShrinkEscape();
     },
     "row 7, MUSICOLUMN: unavailable: Encountered code 256 not followed by 1 or 2!\n"},
    {"PictureNotInPack", 23,
     [](TestIssue& i) { FindResource(i, "fractal.VGA")->name = "OTHER.VGA"; },
     "FRACTAL.VGA is not in the pack GFX"},
    {"PictureCutShort", 31,
     [](TestIssue& i) { FindResource(i, "ADV-ZYM.VGA")->bytes.resize(1000); },
     "ADV-ZYM.VGA is damaged in the pack GFX: 1000 of 64768 bytes"},
};

void PrintTo(const UnavailableCase& c, std::ostream* out) { *out << c.name; }

class Unavailable : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(Unavailable, IsReportedAndListedAndTheRestComesThrough) {
  const UnavailableCase& c = GetParam();
  TestIssue issue = FullTestIssue();
  c.damage(issue);
  const Exported run = ExportTestIssue(issue);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_NE(run.result.errors.find("row " + std::to_string(c.row) + ", "), std::string::npos)
      << run.result.errors;
  EXPECT_NE(run.result.errors.find(c.words), std::string::npos) << run.result.errors;
  EXPECT_EQ(std::count(run.result.errors.begin(), run.result.errors.end(), '\n'), 1)
      << "only the damaged row is reported:\n"
      << run.result.errors;

  // Its neighbours in the menu are there, it is not, and the index says so.
  for (const int other : {c.row - 1, c.row + 1}) {
    const std::string prefix = (other < 10 ? "0" : "") + std::to_string(other) + "-";
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(run.edition)) {
      found = found || entry.path().filename().string().starts_with(prefix);
    }
    EXPECT_TRUE(found) << "row " << other << " is missing";
  }
  const std::string prefix = (c.row < 10 ? "0" : "") + std::to_string(c.row) + "-";
  for (const auto& entry : std::filesystem::directory_iterator(run.edition)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(prefix)) << entry.path();
  }
  EXPECT_NE(Read(run.edition / "index.txt").find("unavailable"), std::string::npos);
  EXPECT_NE(Read(run.edition / "index.html").find("unavailable"), std::string::npos);
  EXPECT_EQ(CheckEdition(run.edition), "");
}

INSTANTIATE_TEST_SUITE_P(Articles, Unavailable, ::testing::ValuesIn(kUnavailableCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ExportFailures, AMissingClosingPaletteLeavesOutTheClosingPictureOnly) {
  TestIssue issue = FullTestIssue();
  FindResource(issue, "SITES.PAL")->name = "OTHER.PAL";
  const Exported run = ExportTestIssue(issue);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_EQ(run.result.errors,
            "quintaro-export: closing.png: unavailable: SITES.PAL is not in the pack GFX\n");
  EXPECT_FALSE(std::filesystem::exists(run.edition / "closing.png"));
  EXPECT_TRUE(std::filesystem::exists(run.edition / "title.png"));
  EXPECT_EQ(CheckEdition(run.edition), "");
}

struct StopCase {
  const char* name;
  std::function<void(const std::filesystem::path& issue)> damage;
  const char* words;
};

const StopCase kStopCases[] = {
    {"NoArchive", [](const auto& issue) { std::filesystem::remove(issue / "ART.ZIP"); },
     "ART.ZIP: Runtime error"},
    {"NoPackData", [](const auto& issue) { std::filesystem::remove(issue / "GFX.DAT"); },
     "GFX: Runtime error"},
    {"NoPackDirectory", [](const auto& issue) { std::filesystem::remove(issue / "GFX.FAT"); },
     "GFX: Runtime error"},
    {"ArchiveHeaderDamaged",
     [](const auto& issue) {
       std::vector<std::uint8_t> zip = tools::ReadFileBytes(issue / "ART.ZIP");
       zip[0] = 'X';
       tools::WriteFileBytes(issue / "ART.ZIP", zip);
     },
     "ART.ZIP: Missing or invalid local file header in ART.ZIP"},
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class Stops : public ::testing::TestWithParam<StopCase> {};

TEST_P(Stops, WithOneLineAndExitCode2) {
  const StopCase& c = GetParam();
  const test_support::TempFolder folder("quintaro-export");
  WriteTestIssue(FullTestIssue(), folder / "issue");
  c.damage(folder / "issue");
  const ExportResult result = RunExport(folder / "issue", folder / "edition");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
  EXPECT_NE(result.errors.find(c.words), std::string::npos) << result.errors;
  EXPECT_FALSE(std::filesystem::exists(folder / "edition"));
}

INSTANTIATE_TEST_SUITE_P(IssueFiles, Stops, ::testing::ValuesIn(kStopCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ExportFailures, ABadCommandLineOrIssueFolderIsExitCode2) {
  const test_support::TempFolder folder("quintaro-export");
  for (const std::string arguments :
       {"", "one", "a b c", "--format pdf a b", "--format", "--x a b"}) {
    EXPECT_EQ(RunExportWith(arguments, folder.path()).exitCode, 2) << arguments;
  }
  const ExportResult missing = RunExport(folder / "no-such-issue", folder / "edition");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.errors.find("cannot enter"), std::string::npos) << missing.errors;
}

TEST(ExportFailures, NothingOutsideTheOutputFolderIsWritten) {
  const test_support::TempFolder folder("quintaro-export");
  WriteTestIssue(FullTestIssue(), folder / "issue");
  const std::filesystem::path edition = folder / "out" / "edition";
  std::filesystem::create_directories(edition);
  // A link planted where the index goes is replaced, not written through.
  tools::WriteFileText(folder / "victim.txt", "keep me");
  std::filesystem::create_symlink(folder / "victim.txt", edition / "index.html");
  const std::string issueBefore = FolderListing(folder / "issue");

  ASSERT_EQ(RunExport(folder / "issue", edition).exitCode, 0);
  EXPECT_EQ(Read(folder / "victim.txt"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(edition / "index.html"));
  EXPECT_EQ(FolderListing(folder / "issue"), issueBefore);
  std::vector<std::string> top;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    top.push_back(entry.path().filename().string());
  }
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"issue", "out", "victim.txt"}));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "out")) {
    EXPECT_EQ(entry.path().parent_path().filename(), entry.path() == edition ? "out" : "edition")
        << entry.path();
  }
}

TEST(ExportFailures, EachFormatWritesItsOwnFilesAndLinksOnlyThose) {
  const Exported text = ExportTestIssue(FullTestIssue(), "--format txt");
  ASSERT_EQ(text.result.exitCode, 0) << text.result.errors;
  EXPECT_TRUE(std::filesystem::exists(text.edition / "index.txt"));
  EXPECT_TRUE(std::filesystem::exists(text.edition / "23-fractal.png"));
  EXPECT_FALSE(std::filesystem::exists(text.edition / "index.html"));
  EXPECT_FALSE(std::filesystem::exists(text.edition / "03-edito.html"));

  const Exported html = ExportTestIssue(FullTestIssue(), "--format html");
  ASSERT_EQ(html.result.exitCode, 0) << html.result.errors;
  EXPECT_FALSE(std::filesystem::exists(html.edition / "index.txt"));
  EXPECT_FALSE(std::filesystem::exists(html.edition / "03-edito.txt"));
  EXPECT_EQ(CheckEdition(html.edition), "");
}

}  // namespace
}  // namespace export_test
