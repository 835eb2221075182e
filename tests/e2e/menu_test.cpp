// The menu: pages, keys and clicks, checked by comparing the screens they lead
// to (hash of the 64000 pixels and the 768 colour-register bytes).
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/e2e_run.h"

namespace e2e {
namespace {

TEST(Menu, MRunsThroughEightPagesAndBackToTheFirst) {
  std::string script = "sync\nshot page1\n";
  for (int page = 2; page <= 9; ++page)
    script += "key M\nsync\nshot page" + std::to_string(page) + "\n";
  const RunResult run = RunScript(script + "key Esc\n", {.mouse = false});
  std::set<std::string> distinct;
  for (int page = 1; page <= 8; ++page)
    distinct.insert(run.frames.at("page" + std::to_string(page)));
  EXPECT_EQ(distinct.size(), 8u);
  EXPECT_EQ(run.frames.at("page9"), run.frames.at("page1"));
  EXPECT_EQ(run.exit, "0");
}

TEST(Menu, LowerCaseLettersAndTheExtendedKeysWithTheSameCodesActAlike) {
  const RunResult run = RunScript(
      "sync\nkey M\nsync\nshot byM\n"
      "key M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\n"
      "type m\nsync\nshot bym\n"
      "key Right\nsync\nshot byRight\n"
      "key Esc\n",
      {.mouse = false});
  EXPECT_EQ(run.frames.at("bym"), run.frames.at("byM"));
  EXPECT_NE(run.frames.at("byRight"), run.frames.at("byM"));  // Right turned the page again
}

TEST(Menu, CToEOnTheLastPageChangeNothing) {
  const RunResult run =
      RunScript("sync\n" + Repeat("key M\nsync\n", 7) +
                    "shot last\nkey C\nsync\nshot c\ntype d\nsync\nshot d\nkey E\nsync\nshot e\n"
                    "key Esc\n",
                {.mouse = false});
  EXPECT_EQ(run.frames.at("c"), run.frames.at("last"));
  EXPECT_EQ(run.frames.at("d"), run.frames.at("last"));
  EXPECT_EQ(run.frames.at("e"), run.frames.at("last"));
}

TEST(Menu, F7OpensTheFirstTitleLikeA) {
  const RunResult run = RunScript(
      "sync\nkey A\nsync\nshot byA\nkey Esc\nsync\n"
      "type a\nsync\nshot bya\nkey Esc\nsync\n"
      "key F7\nsync\nshot byF7\nkey Esc\nsync\nkey Esc\n",
      {.mouse = false});
  EXPECT_EQ(run.frames.at("bya"), run.frames.at("byA"));
  EXPECT_EQ(run.frames.at("byF7"), run.frames.at("byA"));
}

TEST(Menu, AClickOnATitleBandOpensItLikeItsKey) {
  // The pointer stays at one place for both, so the screens compare.
  const RunResult run = RunScript(
      "sync\nmouse 200 80\nkey B\nsync\nshot byKey\nkey Esc\nsync\n"
      "click\nsync\nshot byClick\nkey Esc\nsync\nkey Esc\n");
  EXPECT_EQ(run.frames.at("byClick"), run.frames.at("byKey"));
  EXPECT_EQ(run.exit, "0");
}

struct BandCase {
  int row;
  const char* opens;  // the key that opens the same, or "" for nothing
};

TEST(Menu, TheClickBandsFollowTheTitleRows) {
  const std::vector<BandCase> cases = {{58, "A"}, {75, "A"}, {76, "B"}, {130, "E"}, {147, "E"},
                                       {57, ""},  {148, ""}, {180, ""}, {20, ""}};
  for (const BandCase& c : cases) {
    const std::string at = "mouse 10 " + std::to_string(c.row) + "\n";
    std::string script = "sync\n" + at + "sync\nshot menu\nclick\nsync\nshot clicked\n";
    if (*c.opens)
      script += "key Esc\nsync\n" + std::string("key ") + c.opens + "\nsync\nshot keyed\n";
    const RunResult run = RunScript(script);
    if (*c.opens) {
      EXPECT_EQ(run.frames.at("clicked"), run.frames.at("keyed")) << "row " << c.row;
    } else {
      EXPECT_EQ(run.frames.at("clicked"), run.frames.at("menu")) << "row " << c.row;
    }
  }
}

TEST(Menu, AClickBelowRow180TurnsThePage) {
  const RunResult run = RunScript(
      "sync\nmouse 10 184\nshot page1\nclick\nsync\nshot clicked\n"
      "key M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\nkey M\nsync\n"
      "key M\nsync\nkey M\nsync\nshot back\n");
  EXPECT_NE(run.frames.at("clicked"), run.frames.at("page1"));
  EXPECT_EQ(run.frames.at("back"), run.frames.at("page1"));
}

TEST(Menu, EscFromTheReaderReturnsToTheSamePageDrawnInFull) {
  const RunResult run = RunScript(
      "sync\nkey M\nsync\nkey M\nsync\nshot page3\nkey A\nsync\nkey Esc\nsync\n"
      "shot again\nkey Esc\n",
      {.mouse = false});
  EXPECT_EQ(run.frames.at("again"), run.frames.at("page3"));
  EXPECT_EQ(run.exit, "0");
}

TEST(Menu, AClickOnTheEscZoneDoesNotLeaveTheMenu) {
  const RunResult run =
      RunScript("sync\nmouse 120 170\nshot menu\nclick\nsync\nshot after\nkey Esc\n");
  EXPECT_EQ(run.frames.at("after"), run.frames.at("menu"));
  EXPECT_EQ(run.exit, "0");
}

}  // namespace
}  // namespace e2e
