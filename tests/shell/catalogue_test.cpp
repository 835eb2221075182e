#include "shell/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The program's table and the issue's catalogue file describe the same 37 rows;
// the issue builder and the article checker read the file.
TEST(Catalogue, MatchesTheIssuesCatalogueFile) {
  std::ifstream file(QUINTARO_ISSUE_DIR "/catalogue.txt");
  ASSERT_TRUE(file) << "cannot read the issue's catalogue";
  int rows = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string row, kind, title, fileName;
    std::getline(fields, row, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, title, '\t');
    std::getline(fields, fileName, '\t');
    const shell::ArticleEntry& entry = shell::ArticleCatalogue.at(std::stoul(row));
    EXPECT_EQ(entry.Title.view(), title) << "row " << row;
    EXPECT_EQ(entry.FileName.view(), fileName) << "row " << row;
    EXPECT_EQ(shell::IsPictureArticle(entry), kind == "picture") << "row " << row;
    ++rows;
  }
  EXPECT_EQ(rows, shell::kArticleCount);
}

TEST(Catalogue, APictureIsANameEndingInAnUpperCaseA) {
  EXPECT_TRUE(shell::IsPictureArticle({"X", "fractal.VGA"}));
  EXPECT_FALSE(shell::IsPictureArticle({"X", "fractal.vga"}));
  EXPECT_FALSE(shell::IsPictureArticle({"X", "LISTE.BBS"}));
  EXPECT_FALSE(shell::IsPictureArticle({"X", ""}));
}

}  // namespace
