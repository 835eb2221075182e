// Start-up and shutdown as a reader meets them: the greeting, the run to the
// menu and out again, the hand-over to NFO.COM, Ctrl-Break.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/e2e_run.h"
#include "tests/e2e/test_issue.h"

namespace e2e {
namespace {

const std::vector<std::string> kLoadingLines = {
    "Just a moment ...",
    "",
    "... QUINTARO: The only Depeche Mode review : \" Enjoy the Silence \" !!! ",
    "",
    "",
    "You've got 187 KB Free !!!",
};

std::vector<std::string> Greeting(const std::vector<std::string>& middle) {
  std::vector<std::string> lines = {"You've got 390 KB Free !!!", ""};
  lines.insert(lines.end(), middle.begin(), middle.end());
  for (const char* line : {"", "Have a nice time with this proggy !!!", "", ""})
    lines.push_back(line);
  lines.insert(lines.end(), kLoadingLines.begin(), kLoadingLines.end());
  return lines;
}

TEST(Greeting, WithAMouseIsThirteenLines) {
  const RunResult run = RunScript("sync\nkey Esc\n");
  const std::vector<std::string> expected =
      Greeting({"Got a (Mickey) Mouse ! That's OK ! Let's Kick In !"});
  EXPECT_EQ(expected.size(), 13u);
  EXPECT_EQ(SplitLines(run.console), expected);
  EXPECT_EQ(kLoadingLines[2].size(), 71u);
}

TEST(Greeting, WithoutAMouseGivesTheKeyboardHelpInTwentyTwoLines) {
  const RunResult run = RunScript("sync\nkey Esc\n", {.mouse = false});
  const std::vector<std::string> expected = Greeting({
      " Consider Buying a dozen of mice, it isn't so expensive !",
      "",
      " Now, a few advices ..",
      "",
      " To select an article in the menu, slash A,B,C,D or E !",
      " To see the other pages of choices, shoot M !",
      " To read an article, hit Up, Down. To Print an article, hammer P !",
      " And wherever you are, to get back : beat Esc !!!",
      "",
      " And remember, your Keyboard is protecteted by the KPA Association !",
  });
  EXPECT_EQ(expected.size(), 22u);
  EXPECT_EQ(SplitLines(run.console), expected);
}

TEST(Shutdown, EscInTheMenuRunsTheClosingSequenceAndHandsOverToNfo) {
  const RunResult run = RunScript("sync\nshot menu\nkey Esc\n");
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(run.runs, "NFO.COM\t\tended 0\n");
  ASSERT_FALSE(run.locks.empty());
  // The last change leaves Num Lock on, Caps and Scroll Lock off.
  EXPECT_EQ(run.locks.back().substr(run.locks.back().find(' ') + 1), "Ncs");
}

// FNV-1a (64 bits) over a frame's pixels and registers, as frames.txt has it.
std::string FrameHash(const std::vector<std::uint8_t>& frame) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : frame) hash = (hash ^ b) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The title fades in from white within 1.8 s and stays a second; the closing
// picture stays a second at full colour before it fades out.
TEST(Pictures, TheTitleAndTheClosingPictureReachTheirFullColours) {
  const RunResult run = RunScript("pause\nshot title\nsync\nkey Esc\npause\nshot closing\n");
  EXPECT_EQ(run.frames.at("title"), FrameHash(TitleFrame()));
  EXPECT_EQ(run.frames.at("closing"), FrameHash(ClosingFrame()));
  EXPECT_EQ(run.exit, "0");
}

TEST(Shutdown, WithoutNfoTheEndIsSilentAndStillZero) {
  const RunResult run = RunScript("sync\nkey Esc\n", {.nfo = false});
  EXPECT_EQ(run.exit, "0");
  EXPECT_EQ(SplitLines(run.console).size(), 13u);
}

TEST(Shutdown, CtrlBreakWhileWaitingEndsAtOnceWithoutTheClosingSequence) {
  const RunResult run = RunScript("sync\nkey Ctrl-Break\n");
  EXPECT_EQ(run.exit, "255");
  EXPECT_EQ(run.runs, "");
}

TEST(Determinism, TheSameScriptGivesTheSameCaptures) {
  const std::string script =
      "sync\nshot a\nkey B\nsync\nkey P\nkey PgDn\nshot b\nwait 3000\nkey Esc\nsync\nkey Esc\n";
  const RunResult first = RunScript(script);
  const RunResult second = RunScript(script);
  EXPECT_EQ(first.framesText, second.framesText);
  EXPECT_EQ(first.console, second.console);
  EXPECT_EQ(first.printer, second.printer);
  EXPECT_EQ(first.locks, second.locks);
  EXPECT_EQ(first.exit, second.exit);
}

}  // namespace
}  // namespace e2e
