// An issue read straight from its ZIP archive, as archive sites hand issues
// out (one folder, names in lower case, deflated), against the same issue read
// from its folder: the same frames, printout, program runs and exit code, and
// nothing written beside the archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/e2e/test_issue.h"
#include "tests/support/issue_zip.h"
#include "tests/support/test_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

void ExpectSameRun(const RunResult& zipped, const RunResult& folder) {
  EXPECT_EQ(zipped.exit, folder.exit);
  EXPECT_EQ(zipped.framesText, folder.framesText);
  EXPECT_EQ(zipped.printer, folder.printer);
  EXPECT_EQ(zipped.runs, folder.runs);
  EXPECT_EQ(zipped.console, folder.console);
}

TEST(IssueArchive, TheSampleIssueZippedReadsAsItsFolder) {
  const std::string script =
      "sync\nshot menu\nkey B\nsync\nshot opened\nkey PgDn\nsync\nshot pgdn\n"
      "type P\nsync\nkey Esc\nsync\nkey Esc\nsync\nshot nfo\nkey Space\n";
  const test_support::TempFolder zips("quintaro-zip");
  test_support::ZipFolder(QUINTARO_SAMPLE_ISSUE, zips / "mag.zip", "Mag/");
  const RunResult folder = RunScript(script, {.issue = QUINTARO_SAMPLE_ISSUE});
  const RunResult zipped = RunScript(script, {.issue = zips / "mag.zip"});
  ASSERT_EQ(folder.exit, "0");
  EXPECT_EQ(folder.runs, "NFO.COM\t\tended 0\n");  // the run reached the end
  EXPECT_NE(folder.frames.at("opened"), folder.frames.at("menu"));
  EXPECT_FALSE(folder.printer.empty());
  ExpectSameRun(zipped, folder);
  EXPECT_EQ(Entries(zips.path()), std::vector<std::string>{"mag.zip"});
}

// The test issue, whose ART.ZIP holds shrunk and reduced articles and which
// prints, packed with each of the early methods in turn.
TEST(IssueArchive, EveryMethodOfTheOuterArchiveGivesTheSameTour) {
  const std::string script =
      "sync\nshot menu1\nkey B\nsync\nshot reader\nkey PgDn\nsync\nshot pgdn\nkey Esc\nsync\n"
      "key C\nsync\ntype P\nsync\nkey Esc\nsync\nkey M\nsync\nkey C\nsync\nshot picture\n"
      "key Space\nsync\nkey Esc\n";
  const test_support::TempFolder work("quintaro-zip");
  BuildTestIssue(work / "issue");
  const RunResult folder = RunScript(script, {.mouse = false, .issue = work / "issue"});
  ASSERT_FALSE(folder.printer.empty());
  for (const std::uint16_t method : {0, 1, 3, 6, 8}) {
    SCOPED_TRACE("method " + std::to_string(method));
    const fs::path archive = work / ("issue" + std::to_string(method) + ".zip");
    test_support::ZipFolder(work / "issue", archive, "", method);
    ExpectSameRun(RunScript(script, {.mouse = false, .issue = archive}), folder);
  }
}

}  // namespace
}  // namespace e2e
