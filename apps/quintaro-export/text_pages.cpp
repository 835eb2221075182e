#include "apps/quintaro-export/text_pages.h"

#include <cstdio>

namespace edition {

namespace {

// Characters, not bytes: a title may hold letters of the upper half.
std::size_t Utf8Length(const std::string& text) {
  std::size_t length = 0;
  for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return length;
}

}  // namespace

std::string ArticleText(const EditionRow& row) {
  std::string text;
  for (const std::string& line : row.lines) text += line + "\n";
  return text;
}

std::string IndexText(const Edition& edition) {
  std::string text = std::string(kMagazineName) + "\n";
  int page = 0;
  for (const EditionRow& row : edition.rows) {
    if (MenuPage(row.number) != page) {
      page = MenuPage(row.number);
      text += "\nMenu page " + std::to_string(page) + "\n";
    }
    char number[8];
    std::snprintf(number, sizeof number, "%4d  ", row.number);
    text += number + row.title;
    // Titles hold up to 18 characters: the files line up behind the longest.
    const std::size_t length = Utf8Length(row.title);
    text += std::string(length < 20 ? 20 - length : 1, ' ');
    text += row.problem.empty() ? row.stem + (row.picture ? ".png" : ".txt")
                                : "unavailable: " + row.problem;
    text += "\n";
  }
  return text;
}

}  // namespace edition
