#include "shell/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::ArticleText;
using shell::LayOutArticle;

const std::string kBlank(40, ' ');

void Put(const std::string& text) {
  std::copy(text.begin(), text.end(), ArticleText.Buffer.begin());
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= ArticleText.LineCount; ++i) lines.emplace_back(ArticleText.Lines[i].view());
  return lines;
}

struct LayoutCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, CutsTheTextIntoDisplayLines) {
  const LayoutCase& c = GetParam();
  Put(c.text);
  LayOutArticle();
  EXPECT_EQ(Lines(), c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Layout,
    ::testing::Values(
        LayoutCase{"two CR LF lines then the mark", "abc\r\ndef\r\n|", {"abc", "def", kBlank}},
        LayoutCase{"the mark right after the text", "abc\r\ndef|", {"abc", "def"}},
        LayoutCase{"two LFs make a blank line", "abc\n\ndef|", {"abc", kBlank, "def"}},
        LayoutCase{"short lines become blank", "a\nab\nabc|", {kBlank, kBlank, "abc"}},
        LayoutCase{"a long line is cut, not wrapped",
                   std::string(50, 'x') + "\nyes|",
                   {std::string(40, 'x'), "yes"}},
        LayoutCase{"a tab reaches the next multiple of 8", "ab\tc|", {"ab      c"}},
        LayoutCase{"a tab at the start is 8 spaces", "\tabc|", {"        abc"}},
        LayoutCase{"a tab after 8 characters adds 8", "12345678\tx|", {"12345678        x"}},
        LayoutCase{"an LF first makes no empty line", "\nabc\ndef|", {"abc", "def"}},
        LayoutCase{"a lone CR disappears", "ab\rcd|", {"abcd"}},
        LayoutCase{"tabs expand before the cut", "\t\t\t\t\tabcdefgh|", {std::string(40, ' ')}},
        LayoutCase{"bytes above 127 pass", "\x80\x81\xAF|", {"\x80\x81\xAF"}}));

TEST(LayoutLimits, TheLinesBehindAShortArticleAreEmptyAfterALongOne) {
  std::string longText;
  for (int i = 0; i < 50; ++i) longText += "line " + std::to_string(i) + "\n";
  Put(longText + "|");
  LayOutArticle();
  ASSERT_EQ(ArticleText.LineCount, 51);
  Put("one\ntwo\nsix\nten\nfiv|");
  LayOutArticle();
  ASSERT_EQ(ArticleText.LineCount, 5);
  for (int i = 6; i <= 27; ++i) EXPECT_TRUE(ArticleText.Lines[i].empty()) << "line " << i;
}

TEST(LayoutLimits, ATextWithoutItsMarkStopsAtTheEndOfTheBuffer) {
  ArticleText.Buffer.fill('x');
  LayOutArticle();
  // 16002 bytes of one line: a single line, cut at 40.
  EXPECT_EQ(ArticleText.LineCount, 1);
  EXPECT_EQ(std::string(ArticleText.Lines[1].view()), std::string(40, 'x'));
  ArticleText.Buffer.fill('|');
}

TEST(LayoutLimits, ATextOfMoreThan428LinesIsCutThereAndTheEmptyLinesStillFit) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += "abc\n";
  Put(text + "|");
  LayOutArticle();
  EXPECT_EQ(ArticleText.LineCount, shell::kMaxArticleLines);
  for (int i = ArticleText.LineCount + 1; i <= ArticleText.LineCount + 22; ++i)
    EXPECT_TRUE(ArticleText.Lines[i].empty());
  ArticleText.Buffer.fill('|');
}

TEST(LayoutLimits, BeforeAnyTextTheArticleIsOneBlankLine) {
  ArticleText.Buffer.fill('|');
  LayOutArticle();
  EXPECT_EQ(Lines(), std::vector<std::string>{kBlank});
}

}  // namespace
