// NFO.COM on the emulated PC at the end of the reader: the sample issue's page
// against its golden hash, the key that ends it, Ctrl-Break on it, and a
// program that never ends, which the script's end stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/e2e/e2e_run.h"
#include "tests/support/test_files.h"

namespace e2e {
namespace {

const std::string kToNfo = "sync\nkey Esc\nsync\n";

TEST(Golden, TheSampleIssuesNfoPageMatchesItsRecordedFrame) {
  const RunResult run =
      RunScript(kToNfo + "shot nfo\nkey Space\n", {.issue = QUINTARO_SAMPLE_ISSUE});
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(run.runs, "NFO.COM\t\tended 0\n");
  const std::filesystem::path golden = std::filesystem::path(QUINTARO_GOLDEN_DIR) / "nfo.txt";
  if (std::getenv("QUINTARO_UPDATE_GOLDENS") != nullptr) {
    std::ofstream(golden, std::ios::binary) << run.framesText;
    GTEST_SKIP() << "rewrote " << golden;
  }
  EXPECT_EQ(run.framesText, test_support::ReadFileText(golden))
      << "the NFO page differs from " << golden << "; look at " << run.out / "nfo.png"
      << " and run the update-goldens target";
}

TEST(Nfo, CtrlBreakOnThePageEndsTheReader) {
  const RunResult run = RunScript(kToNfo + "key Ctrl-Break\n", {.issue = QUINTARO_SAMPLE_ISSUE});
  EXPECT_EQ(run.exit, "255");
  EXPECT_EQ(run.runs, "NFO.COM\t\tunfinished\n");
}

TEST(Nfo, AProgramThatNeverEndsStopsWithTheScript) {
  const RunResult run = RunScript(kToNfo + "shot looping\n", {.nfoCode = {0xEB, 0xFE}});
  EXPECT_EQ(run.exit, "waiting");
  EXPECT_EQ(run.runs, "NFO.COM\t\tunfinished\n");
}

TEST(Nfo, AProgramThatFailsEndsTheReaderNormally) {
  const RunResult run = RunScript(kToNfo, {.nfoCode = {'M', 'Z', 0, 0}});
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(run.runs, "NFO.COM\t\tfailed\n");
}

}  // namespace
}  // namespace e2e
