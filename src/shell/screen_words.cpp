#include "shell/screen_words.h"

#include <algorithm>
#include <string_view>

#include "shell/catalogue.h"
#include "shell/layout.h"
#include "shell/menu.h"
#include "shell/reader.h"

namespace shell {

Scene ShownScene = Scene::None;

namespace {

std::string_view TrimmedRight(std::string_view line) {
  const auto end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// A title as the menu centres it, without the blanks around it.
std::string_view TitleOf(int row) {
  const std::string_view title =
      TrimmedRight(ArticleCatalogue[static_cast<std::size_t>(row)].Title.view());
  return title.substr(std::min(title.find_first_not_of(' '), title.size()));
}

std::string MenuWords() {
  const int last = std::min(PageStart + kTitlesPerPage - 1, kArticleCount);
  std::string words = "Menu: titles " + std::to_string(PageStart) + " to " + std::to_string(last) +
                      " of " + std::to_string(kArticleCount) + "\n";
  for (int row = PageStart; row <= last; ++row) {
    words += static_cast<char>('A' + row - PageStart);
    words += ": ";
    words += TitleOf(row);
    words += '\n';
  }
  words += "M: more titles. Esc: leave the reader.\n";
  return words;
}

// The lines the reader's window shows, as it draws them: from TopLine, twelve,
// of which those past the article's end are empty.
std::string ArticleWords() {
  const int last = std::min<int>(TopLine + kWindowLines - 1, LineCount);
  std::string words = "Reading ";
  words += TitleOf(CurrentArticle);
  words += '\n';
  for (int line = TopLine; line <= last; ++line) {
    words += TrimmedRight(ArticleLines[static_cast<std::size_t>(line)].view());
    words += '\n';
  }
  // The window may be scrolled past a short article's end: it then shows none
  // of its lines.
  if (last >= TopLine) {
    words += "Lines " + std::to_string(TopLine) + " to " + std::to_string(last) + " of " +
             std::to_string(LineCount) + ".\n";
  } else if (LineCount == 0) {
    words += "The article has no lines.\n";
  } else {
    words += "Past the end: the article has " + std::to_string(LineCount) +
             (LineCount == 1 ? " line.\n" : " lines.\n");
  }
  return words;
}

}  // namespace

std::string DescribeScreen() {
  switch (ShownScene) {
    case Scene::None: return {};
    case Scene::Title: return "The title picture\nThe magazine's title, before its menu.\n";
    case Scene::Menu: return MenuWords();
    case Scene::Article: return ArticleWords();
    case Scene::Picture:
      return "Looking at " + std::string(TitleOf(CurrentArticle)) +
             "\nA picture: any key or click goes back to the menu.\n";
    case Scene::Closing:
      return "The closing picture\nWhere to find the next issue: the boards that carry it and "
             "their numbers, shown as a picture only. The text screen follows.\n";
  }
  return {};
}

}  // namespace shell
