// Readings one after another in one process, as the page runs them ("Read the
// issue again", "Read your own issue"): each starts from the state a reading in
// a fresh process starts from, whatever the one before it left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/headless/headless_host.h"
#include "input/mouse.h"
#include "shell/magazine.h"
#include "shell/screen_words.h"
#include "tests/e2e/test_issue.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Every capture of a reading, by file name.
using Captures = std::map<std::string, std::string>;

class SecondReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e2e::BuildTestIssue(folder_ / "issue");
    fs::current_path(folder_ / "issue");
  }
  void TearDown() override { fs::current_path(before_); }

  Captures Read(const std::string& name, std::string_view scriptText) {
    const host::Script script = host::ParseScript(scriptText);
    EXPECT_EQ(script.error, "");
    const fs::path out = folder_ / name;
    fs::create_directories(out);
    const host::HeadlessSettings settings{.outDir = out,
                                          .pointerSpanX = input::kPointerMaxX,
                                          .pointerSpanY = input::kPointerMaxY,
                                          .describeScreen = &shell::DescribeScreen};
    const host::RunOutcome outcome = host::RunHeadless(settings, script, shell::RunMagazine);
    EXPECT_TRUE(outcome.capturesWritten) << outcome.error;
    Captures captures;
    for (const auto& entry : fs::directory_iterator(out)) {
      captures[entry.path().filename().string()] = test_support::ReadFileText(entry.path());
    }
    return captures;
  }

 private:
  fs::path before_ = fs::current_path();
  test_support::TempFolder folder_{"quintaro-readings"};
};

// Every screen and its words, a printout, the lights, a picture article and
// NFO.COM's page, to the normal end.
constexpr std::string_view kTour =
    "pause\nshot title\nsync\nshot menu\n"
    "mouse 10 60\nclick\nshot article\n"
    "key Down PgDn\nshot scrolled\n"
    "mouse 60 175\nclick\nshot printed\n"
    "key Esc\nshot menu-again\n"
    "key M\nkey M\nkey M\nkey M\nkey C\nshot picture\n"
    "key Space\nshot back\n"
    "key Esc\npause\nshot closing\nsync\nshot nfo\nkey Space\n";

// A reading left where every module holds something of its own: an article
// open and scrolled, the pointer moved, a button held, the lights half way,
// the last key Esc; the script then runs out while the reader waits.
constexpr std::string_view kLeftMidway =
    "sync\nkey M\nkey B\nkey PgDn PgDn\nkey P\nkey Esc\nkey C\n"
    "mouse 200 30\nkey Down\nwait 730\npress left\nwait 20\n";

TEST_F(SecondReadingTest, ARunAfterAnotherEqualsARunInAFreshProcess) {
  // This test is the only one of its program, so the first reading here starts
  // from the process's own start.
  const Captures fresh = Read("fresh", kTour);
  ASSERT_EQ(fresh.at("exit.txt"), "0\n");
  const Captures midway = Read("midway", kLeftMidway);
  ASSERT_EQ(midway.at("exit.txt"), "waiting\n");
  const Captures again = Read("again", kTour);
  for (const auto& [name, bytes] : fresh) {
    ASSERT_TRUE(again.contains(name)) << name;
    EXPECT_TRUE(again.at(name) == bytes) << name << " differs from the fresh reading's";
  }
  EXPECT_EQ(again.size(), fresh.size());
}

}  // namespace
