// The reader's position in words: the window may be scrolled past a short
// article's end (a member missing from the archive is one blank line), and
// then shows none of its lines.
#include "shell/screen_words.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/catalogue.h"
#include "shell/layout.h"
#include "shell/reader.h"

namespace {

struct PositionCase {
  const char* what;
  int lineCount;
  int topLine;
  std::string last;  // the words' last line
  friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.what; }
};

class ReaderPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ReaderPositionTest, NamesTheLinesShownOrThatThereAreNone) {
  const PositionCase& c = GetParam();
  shell::ShownScene = shell::Scene::Article;
  shell::CurrentArticle = 2;
  shell::LineCount = static_cast<std::int16_t>(c.lineCount);
  shell::TopLine = static_cast<std::int16_t>(c.topLine);
  for (int line = 1; line <= 20; ++line)
    shell::ArticleLines[line].Assign("line " + std::to_string(line));
  const std::string words = shell::DescribeScreen();
  ASSERT_FALSE(words.empty());
  const auto end = words.rfind('\n', words.size() - 2);
  EXPECT_EQ(words.substr(end + 1), c.last + "\n");
  EXPECT_EQ(words.rfind("Reading ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderPositionTest,
    ::testing::Values(PositionCase{"a whole window", 20, 1, "Lines 1 to 12 of 20."},
                      PositionCase{"the end in the window", 20, 15, "Lines 15 to 20 of 20."},
                      PositionCase{"one line, at the top", 1, 1, "Lines 1 to 1 of 1."},
                      PositionCase{"one line, scrolled past", 1, 2,
                                   "Past the end: the article has 1 line."},
                      PositionCase{"three lines, scrolled past", 3, 4,
                                   "Past the end: the article has 3 lines."}));

TEST(SceneWords, TheTitleAndTheClosingPictureSayWhatTheyAre) {
  shell::ShownScene = shell::Scene::Title;
  EXPECT_EQ(shell::DescribeScreen().rfind("The title picture\n", 0), 0u);
  shell::ShownScene = shell::Scene::Closing;
  const std::string closing = shell::DescribeScreen();
  EXPECT_EQ(closing.rfind("The closing picture\n", 0), 0u);
  EXPECT_NE(closing.find("boards"), std::string::npos);
  shell::ShownScene = shell::Scene::None;
  EXPECT_EQ(shell::DescribeScreen(), "");
}

}  // namespace
