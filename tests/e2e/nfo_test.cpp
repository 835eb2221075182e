// NFO.COM on the emulated PC at the end of the reader: the sample issue's page
// against its golden hash, the key that ends it, Ctrl-Break on it and before
// it, and a program that never ends, which the script's end stops.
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

// The reader's own handlers are swapped out while NFO.COM runs: a break there
// ends NFO.COM as DOS's handler does, and the reader then ends as always.
TEST(Nfo, CtrlBreakOnThePageEndsNfoAndTheReaderEndsWithZero) {
  const RunResult run = RunScript(kToNfo + "key Ctrl-Break\n", {.issue = QUINTARO_SAMPLE_ISSUE});
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(run.runs, "NFO.COM\t\tbreak\n");
}

// A break during the closing picture, which reads no key, is left pending as
// the handlers are swapped: it was the reader's, and NFO.COM never sees it.
TEST(Nfo, ABreakLeftFromTheClosingPictureEndsNeitherNfoNorTheReader) {
  const RunResult run = RunScript("sync\nkey Esc\npause\nkey Ctrl-Break\nkey Space\n",
                                  {.issue = QUINTARO_SAMPLE_ISSUE});
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(run.runs, "NFO.COM\t\tended 0\n");
}

// It polls for a key that never comes: it waits, as the reader does in its menu.
TEST(Nfo, AProgramThatNeverEndsStopsWithTheScript) {
  const RunResult run =
      RunScript(kToNfo + "shot looping\n", {.nfoCode = {0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA}});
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
