// What the screen shows as words, written beside each headless shot (NAME.txt):
// the heading, then the lines. The words follow the program's state as the
// picture does: the reader's lines move with its scrolling, a page turn names
// the next five titles, and a letter opens the title it names.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/e2e/test_issue.h"

namespace e2e {
namespace {

std::vector<std::string> WordsOf(const RunResult& run, const std::string& shot) {
  std::ifstream file(run.out / (shot + ".txt"));
  std::stringstream text;
  text << file.rdbuf();
  return SplitLines(text.str());
}

// "line N" for each N from `first` to `last`.
std::vector<std::string> CreditLines(int first, int last) {
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) lines.push_back("line " + std::to_string(n));
  return lines;
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, std::size_t from,
                               std::size_t count) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(from),
          lines.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(ScreenWords, TheReadersLinesFollowItsScrolling) {
  const RunResult run = RunScript("sync\nkey B\nsync\nshot top\n" + Repeat("key Down\n", 10) +
                                  "sync\nshot down10\nkey PgDn\nkey PgDn\nkey PgDn\nsync\n"
                                  "shot last\n");
  const auto top = WordsOf(run, "top");
  ASSERT_EQ(top.size(), 14u);  // heading, 12 lines, position
  EXPECT_EQ(top[0], "Reading CREDITS");
  EXPECT_EQ(Slice(top, 1, 12), CreditLines(1, 12));
  EXPECT_EQ(top[13], "Lines 1 to 12 of 50.");
  const auto down = WordsOf(run, "down10");
  ASSERT_EQ(down.size(), 14u);
  EXPECT_EQ(Slice(down, 1, 12), CreditLines(11, 22));
  // PgDn stops where the last line is the window's last.
  const auto last = WordsOf(run, "last");
  ASSERT_EQ(last.size(), 14u);
  EXPECT_EQ(Slice(last, 1, 12), CreditLines(39, 50));
  EXPECT_EQ(last[13], "Lines 39 to 50 of 50.");
}

TEST(ScreenWords, TheMenuNamesItsPageOfTitlesWithTheirLetters) {
  const RunResult run = RunScript(
      "sync\nshot first\nkey M\nsync\nshot second\nkey B\nsync\n"
      "shot opened\nkey Esc\nsync\nkey M\nkey M\nkey M\nsync\n"
      "key C\nsync\nshot picture\n");
  const auto first = WordsOf(run, "first");
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0], "Menu: titles 1 to 5 of 37");
  EXPECT_EQ(first[2], "B: CREDITS");
  EXPECT_EQ(first[6], "M: more titles. Esc: leave the reader.");
  const auto second = WordsOf(run, "second");
  ASSERT_EQ(second.size(), 7u);
  EXPECT_EQ(second[0], "Menu: titles 6 to 10 of 37");
  // The title a letter names is the one it opens.
  EXPECT_EQ("Reading " + second[2].substr(3), WordsOf(run, "opened").at(0));
  EXPECT_EQ(WordsOf(run, "picture").at(0).rfind("Looking at ", 0), 0u);
}

// A pack without the title picture: the program goes on past it to a menu
// drawn on a screen that may be blank, and its words say so.
TEST(ScreenWords, SayWhichFileLacksAPictureTheProgramWentOnWithout) {
  const test_support::TempFolder issue;
  BuildTestIssue(issue.path());
  std::ifstream in(issue / "GFX.FAT", std::ios::binary);
  std::string directory((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto title = directory.find("MAIN.VGA");
  ASSERT_NE(title, std::string::npos);
  directory.replace(title, 8, "MAIN.VGX");
  issue.Write("GFX.FAT", directory);
  const RunResult run = RunScript("sync\nshot menu\n", {.issue = issue.path()});
  EXPECT_EQ(WordsOf(run, "menu").at(0),
            "Menu: titles 1 to 5 of 37 (the issue is damaged: GFX.FAT has no MAIN.VGA; what is "
            "shown may be blank)");
}

}  // namespace
}  // namespace e2e
