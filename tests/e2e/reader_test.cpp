// The reader: scrolling limits, the letter keys that share the arrows' codes,
// printing, and a missing member. Screens are compared with each other: two ways
// to the same position must give the same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/support/cases.h"

namespace e2e {
namespace {

// CREDITS.TXT (row 2, key B) has 50 lines: its last position shows lines 39-50.
TEST(Reader, DownStopsAtTopLine39AndPgDnLandsThere) {
  const RunResult run = RunScript("sync\nkey B\nsync\nshot top\n" + Repeat("key Down\n", 38) +
                                      "sync\nshot down38\nkey Down\nsync\nshot down39\n"
                                      "key Esc\nsync\nkey B\nsync\n" +
                                      Repeat("key PgDn\n", 3) +
                                      "sync\nshot pgdn3\nkey PgDn\nsync\nshot pgdn4\n"
                                      "key PgDn\nsync\nshot pgdn5\n" +
                                      Repeat("key PgUp\n", 4) +
                                      "sync\nshot pgup4\nkey Up\nsync\nshot up\n"
                                      "key Esc\nsync\nkey Esc\n",
                                  {.mouse = false});
  EXPECT_NE(run.frames.at("down38"), run.frames.at("top"));
  EXPECT_EQ(run.frames.at("down39"), run.frames.at("down38"));  // Down at the limit does nothing
  EXPECT_NE(run.frames.at("pgdn3"), run.frames.at("down38"));   // TopLine 31
  EXPECT_EQ(run.frames.at("pgdn4"), run.frames.at("down38"));   // 31 + 10 stops at 39
  EXPECT_EQ(run.frames.at("pgdn5"), run.frames.at("down38"));  // PgDn at the limit redraws the same
  EXPECT_EQ(run.frames.at("pgup4"), run.frames.at("top"));     // 39, 29, 19, 9, then 1
  EXPECT_EQ(run.frames.at("up"), run.frames.at("top"));        // Up at line 1 does nothing
  EXPECT_EQ(run.exit, "0");
}

TEST(Reader, LineMovesAndPageMovesReachTheSameScreens) {
  const RunResult run = RunScript("sync\nkey B\nsync\n" + Repeat("key Down\n", 10) +
                                      "sync\nshot down10\n" + Repeat("key Up\n", 10) +
                                      "sync\nshot back\n"
                                      "key PgDn\nsync\nshot pgdn\nkey PgUp\nsync\nshot pgup\n"
                                      "key Esc\nsync\nkey Esc\n",
                                  {.mouse = false});
  EXPECT_EQ(run.frames.at("pgdn"), run.frames.at("down10"));
  EXPECT_EQ(run.frames.at("pgup"), run.frames.at("back"));
}

// EDITO.TXT (row 3, key C) has 12 lines: it still moves by one line, once.
TEST(Reader, AShortArticleStillMovesByOneLine) {
  const RunResult run = RunScript(
      "sync\nkey C\nsync\nshot top\nkey Down\nsync\nshot down\nkey Down\nsync\n"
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
  const RunResult run = RunScript(
      "sync\nkey B\nsync\nshot top\nkey PgDn\nsync\nshot pgdn\nkey PgUp\nsync\n"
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
  const RunResult run = RunScript(
      "sync\nkey B Down Down Down Down Down Down Down Down Down Down\n"
      "shot ahead\n"
      "key Esc\nsync\nkey B\nsync\n" +
          Repeat("key Down\nsync\n", 10) + "shot oneByOne\nkey Esc\nsync\nkey Esc\n",
      {.mouse = GetParam()});
  EXPECT_EQ(run.frames.at("ahead"), run.frames.at("oneByOne"));
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderTypeAhead, test_support::kWithAndWithoutMouse,
                         test_support::MouseCaseName);

// What LPT1 gets for an article whose laid-out lines are `lines`.
std::string Printout(const std::string& title, const std::vector<std::string>& lines) {
  const std::string rule = std::string(60, '\xC4') + "\r\n";
  std::string text = rule + "  --= QUINTARO =--   Article : " + title + "\r\n" + rule + "\r\n";
  for (const std::string& line : lines) text += "     " + line + "\r\n";
  return text + rule;
}

// The same for the test issue's articles of `count` lines "stem 1" to "stem N".
std::string Printout(const std::string& title, int count, const std::string& stem) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(stem + " " + std::to_string(i));
  return Printout(title, lines);
}

TEST(Reader, PPrintsTheArticleByteForByteAndDoesNotScroll) {
  const RunResult run = RunScript(
      "sync\nkey C\nsync\nshot top\ntype P\nsync\nshot afterP\ntype p\nsync\n"
      "key Esc\nsync\nkey Esc\n",
      {.mouse = false});
  const std::string once = Printout("THE EDITO", 12, "edito");
  EXPECT_EQ(run.printer, once + once);
  EXPECT_EQ(run.frames.at("afterP"), run.frames.at("top"));
}

TEST(Reader, ThePrintButtonPrintsAndTheDownButtonScrolls) {
  const RunResult run = RunScript(
      "sync\nmouse 60 175\nkey C\nsync\nshot top\nclick\nsync\nshot printed\n"
      "mouse 30 175\nclick\nsync\nmouse 60 175\nsync\nshot scrolled\n"
      "mouse 120 175\nclick\nsync\nkey Esc\n");
  EXPECT_EQ(run.printer, Printout("THE EDITO", 12, "edito"));
  EXPECT_EQ(run.frames.at("printed"), run.frames.at("top"));
  EXPECT_NE(run.frames.at("scrolled"), run.frames.at("top"));
  EXPECT_EQ(run.exit, "0");  // the Esc button closed the reader, the Esc key the menu
}

TEST(Reader, APrinterFailingMidArticleSendsTheLinesBeforeAndNoClosingRule) {
  const RunResult run = RunScript(
      "printer fail-after 6\nsync\nkey C\nsync\ntype P\nsync\n"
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
  const RunResult good = RunScript(
      "sync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey C\n"
      "sync\nshot picture\nkey Space\nsync\nkey Esc\n",
      {.mouse = false});
  const RunResult run = RunScript(
      "printer offline\nsync\nkey C\nsync\ntype P\nsync\nkey Esc\nsync\n"
      "key M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey C\n"
      "sync\nshot picture\nkey Space\nsync\nkey Esc\n",
      {.mouse = false});
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.frames.at("picture"), good.frames.at("picture"));
  EXPECT_EQ(run.exit, "0");
}

// An article whose member is missing (CHARTS.TXT, row 5, key E) or cannot be
// unpacked (FESTIVAL.TXT, row 6: page 2, key A) is empty, one blank line,
// whichever article was read before it: the same screen as when it is the first
// one opened.
struct EmptyArticle {
  const char* name;
  const char* open;  // the keys from the menu's first page
  std::string console;
  friend void PrintTo(const EmptyArticle& c, std::ostream* out) { *out << c.name; }
};

class ReaderEmptyArticle : public testing::TestWithParam<EmptyArticle> {};

TEST_P(ReaderEmptyArticle, ShowsOneBlankLineWhateverWasReadBefore) {
  const std::string open = GetParam().open;
  const std::string close = "key Esc\nsync\nkey Esc\n";
  const RunResult first =
      RunScript("sync\n" + open + "sync\nshot empty\n" + close, {.mouse = false});
  for (const char* before : {"B", "C"}) {
    SCOPED_TRACE(before);
    const RunResult after =
        RunScript(std::string("sync\nkey ") + before + "\nsync\nkey Esc\nsync\n" + open +
                      "sync\nshot empty\n" + close,
                  {.mouse = false});
    EXPECT_EQ(after.frames.at("empty"), first.frames.at("empty"));
    EXPECT_EQ(after.console, first.console);
  }
  // One line of the reader's window, and nothing can scroll it.
  const RunResult scrolled = RunScript(
      "sync\n" + open + "sync\nkey Down\nkey PgDn\nsync\nshot empty\n" + close, {.mouse = false});
  EXPECT_EQ(scrolled.frames.at("empty"), first.frames.at("empty"));
  // Its console lines are those of the unpacking, in among the greeting's and
  // the closing's.
  const RunResult none = RunScript("sync\nkey Esc\n", {.mouse = false});
  std::string console = first.console;
  const std::size_t at = console.find(GetParam().console);
  ASSERT_NE(at, std::string::npos) << console;
  EXPECT_EQ(console.erase(at, GetParam().console.size()), none.console);
  EXPECT_EQ(first.exit, "0");
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderEmptyArticle,
                         testing::Values(EmptyArticle{"MissingMember", "key E\n", ""},
                                         EmptyArticle{
                                             "UnknownMethod", "key M\nsync\nkey A\n",
                                             "Unknown compression method used on FESTIVAL.TXT\n"
                                             "Skipping FESTIVAL.TXT ...\n"}),
                         [](const auto& test) { return test.param.name; });

TEST(Reader, PPrintsAnEmptyArticleAsOneBlankLine) {
  const RunResult run = RunScript(
      "sync\nkey B\nsync\nkey Esc\nsync\nkey E\nsync\ntype P\nsync\n"
      "key Esc\nsync\nkey Esc\n",
      {.mouse = false});
  EXPECT_EQ(run.printer, Printout("CHARTS", {std::string(40, ' ')}));
}

}  // namespace
}  // namespace e2e
