// The reader: scrolling limits, the letter keys that share the arrows' codes,
// printing, and a missing member. Screens are compared with each other: two ways
// to the same position must give the same frame.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_run.h"
#include "tests/support/mouse_cases.h"

namespace e2e {
namespace {

// CREDITS.TXT (row 2, key B) has 50 lines: its last position shows lines 39-50.
TEST(Reader, DownStopsAtTopLine39AndPgDnLandsThere) {
  const RunResult run = RunScript("sync\nkey B\nsync\nshot top\n" + Repeat("key Down\n", 38) +
                                "sync\nshot down38\nkey Down\nsync\nshot down39\n"
                                "key Esc\nsync\nkey B\nsync\n" +
                                Repeat("key PgDn\n", 3) + "sync\nshot pgdn3\nkey PgDn\nsync\nshot pgdn4\n"
                                "key PgDn\nsync\nshot pgdn5\n" +
                                Repeat("key PgUp\n", 4) + "sync\nshot pgup4\nkey Up\nsync\nshot up\n"
                                "key Esc\nsync\nkey Esc\n",
                            {.mouse = false});
  EXPECT_NE(run.frames.at("down38"), run.frames.at("top"));
  EXPECT_EQ(run.frames.at("down39"), run.frames.at("down38"));  // Down at the limit does nothing
  EXPECT_NE(run.frames.at("pgdn3"), run.frames.at("down38"));   // TopLine 31
  EXPECT_EQ(run.frames.at("pgdn4"), run.frames.at("down38"));   // 31 + 10 stops at 39
  EXPECT_EQ(run.frames.at("pgdn5"), run.frames.at("down38"));   // PgDn at the limit redraws the same
  EXPECT_EQ(run.frames.at("pgup4"), run.frames.at("top"));      // 39, 29, 19, 9, then 1
  EXPECT_EQ(run.frames.at("up"), run.frames.at("top"));         // Up at line 1 does nothing
  EXPECT_EQ(run.exit, "0");
}

TEST(Reader, LineMovesAndPageMovesReachTheSameScreens) {
  const RunResult run = RunScript("sync\nkey B\nsync\n" + Repeat("key Down\n", 10) + "sync\nshot down10\n" +
                                Repeat("key Up\n", 10) + "sync\nshot back\n"
                                "key PgDn\nsync\nshot pgdn\nkey PgUp\nsync\nshot pgup\n"
                                "key Esc\nsync\nkey Esc\n",
                            {.mouse = false});
  EXPECT_EQ(run.frames.at("pgdn"), run.frames.at("down10"));
  EXPECT_EQ(run.frames.at("pgup"), run.frames.at("back"));
}

// EDITO.TXT (row 3, key C) has 12 lines: it still moves by one line, once.
TEST(Reader, AShortArticleStillMovesByOneLine) {
  const RunResult run = RunScript("sync\nkey C\nsync\nshot top\nkey Down\nsync\nshot down\nkey Down\nsync\n"
                            "shot down2\nkey Up\nsync\nshot up\nkey PgDn\nsync\nshot pgdn\n"
                            "key PgUp\nsync\nshot pgup\nkey Esc\nsync\nkey Esc\n",
                            {.mouse = false});
  EXPECT_NE(run.frames.at("down"), run.frames.at("top"));
  EXPECT_EQ(run.frames.at("down2"), run.frames.at("down"));
  EXPECT_EQ(run.frames.at("up"), run.frames.at("top"));
  EXPECT_EQ(run.frames.at("pgdn"), run.frames.at("down"));
  EXPECT_EQ(run.frames.at("pgup"), run.frames.at("top"));
}

// The chaser switches Caps Lock as it runs, so which of "q" and "Q" a key gives
// depends on the moment. Each letter key is pressed once with Shift and once
// without, in one instant: exactly one of the two is the capital, so the pair
// must move the window exactly as one arrow does, whatever Caps Lock showed.
TEST(Reader, CapitalHIQActAsUpPgUpPgDnAndTheirLowerCaseDoNothing) {
  const RunResult run = RunScript("sync\nkey B\nsync\nshot top\nkey PgDn\nsync\nshot pgdn\nkey PgUp\nsync\n"
                                  "key Q Shift-Q\nsync\nshot Q\n"
                                  "key I Shift-I\nsync\nshot I\n"
                                  "key Down\nkey H Shift-H\nsync\nshot H\n"
                                  "key Esc\nsync\nkey Esc\n",
                                  {.mouse = false});
  EXPECT_EQ(run.frames.at("Q"), run.frames.at("pgdn"));
  EXPECT_EQ(run.frames.at("I"), run.frames.at("top"));
  EXPECT_EQ(run.frames.at("H"), run.frames.at("top"));
}

// Ten Downs arrive with the key that opens the article: all of them scroll
// before the shot, whether or not the reader polls a mouse between two keys.
class ReaderTypeAhead : public testing::TestWithParam<bool> {};

TEST_P(ReaderTypeAhead, AHeldKeysTypeAheadIsAllHandled) {
  const RunResult run = RunScript("sync\nkey B Down Down Down Down Down Down Down Down Down Down\n"
                                  "shot ahead\n"
                                  "key Esc\nsync\nkey B\nsync\n" + Repeat("key Down\nsync\n", 10) +
                                  "shot oneByOne\nkey Esc\nsync\nkey Esc\n",
                                  {.mouse = GetParam()});
  EXPECT_EQ(run.frames.at("ahead"), run.frames.at("oneByOne"));
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderTypeAhead, test_support::kWithAndWithoutMouse,
                         test_support::MouseCaseName);

std::string Printout(const std::string& title, int lines, const std::string& stem) {
  const std::string rule = std::string(60, '\xC4') + "\r\n";
  std::string text = rule + "  --= QUINTARO =--   Article : " + title + "\r\n" + rule + "\r\n";
  for (int i = 1; i <= lines; ++i) text += "     " + stem + " " + std::to_string(i) + "\r\n";
  return text + rule;
}

TEST(Reader, PPrintsTheArticleByteForByteAndDoesNotScroll) {
  const RunResult run = RunScript("sync\nkey C\nsync\nshot top\ntype P\nsync\nshot afterP\ntype p\nsync\n"
                            "key Esc\nsync\nkey Esc\n",
                            {.mouse = false});
  const std::string once = Printout("THE EDITO", 12, "edito");
  EXPECT_EQ(run.printer, once + once);
  EXPECT_EQ(run.frames.at("afterP"), run.frames.at("top"));
}

TEST(Reader, ThePrintButtonPrintsAndTheDownButtonScrolls) {
  const RunResult run = RunScript("sync\nmouse 60 175\nkey C\nsync\nshot top\nclick\nsync\nshot printed\n"
                            "mouse 30 175\nclick\nsync\nmouse 60 175\nsync\nshot scrolled\n"
                            "mouse 120 175\nclick\nsync\nkey Esc\n");
  EXPECT_EQ(run.printer, Printout("THE EDITO", 12, "edito"));
  EXPECT_EQ(run.frames.at("printed"), run.frames.at("top"));
  EXPECT_NE(run.frames.at("scrolled"), run.frames.at("top"));
  EXPECT_EQ(run.exit, "0");  // the Esc button closed the reader, the Esc key the menu
}

TEST(Reader, APrinterFailingMidArticleSendsTheLinesBeforeAndNoClosingRule) {
  const RunResult run = RunScript("printer fail-after 6\nsync\nkey C\nsync\ntype P\nsync\n"
                            "printer online\ntype P\nsync\nkey Esc\nsync\nkey Esc\n",
                            {.mouse = false});
  const std::string full = Printout("THE EDITO", 12, "edito");
  // Six lines went out: the rule, the header, the rule, the empty line and two lines.
  std::size_t cut = 0;
  for (int i = 0; i < 6; ++i) cut = full.find('\n', cut) + 1;
  EXPECT_EQ(run.printer, full.substr(0, cut) + full);
  EXPECT_EQ(run.exit, "0");
}

TEST(Reader, APrinterOffLineAtTheFirstWriteSendsNothingAndTheNextPictureStillLoads) {
  const RunResult good = RunScript("sync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey C\n"
                             "sync\nshot picture\nkey Space\nsync\nkey Esc\n",
                             {.mouse = false});
  const RunResult run = RunScript("printer offline\nsync\nkey C\nsync\ntype P\nsync\nkey Esc\nsync\n"
                            "key M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey C\n"
                            "sync\nshot picture\nkey Space\nsync\nkey Esc\n",
                            {.mouse = false});
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.frames.at("picture"), good.frames.at("picture"));
  EXPECT_EQ(run.exit, "0");
}

TEST(Reader, AMissingMemberShowsThePreviousTextUnderTheNewTitle) {
  // CHARTS.TXT (row 5, key E) is not in the archive.
  const RunResult afterCredits = RunScript("sync\nkey B\nsync\nkey Esc\nsync\nkey E\nsync\nshot charts\n"
                                     "key Esc\nsync\nkey Esc\n",
                                     {.mouse = false});
  const RunResult afterEdito = RunScript("sync\nkey C\nsync\nkey Esc\nsync\nkey E\nsync\nshot charts\n"
                                   "key Esc\nsync\nkey Esc\n",
                                   {.mouse = false});
  EXPECT_NE(afterCredits.frames.at("charts"), afterEdito.frames.at("charts"));
  EXPECT_EQ(afterCredits.exit, "0");
}

}  // namespace
}  // namespace e2e
