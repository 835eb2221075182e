// The edition: every row of the catalogue in menu order, with its text lines or
// its picture, or the reason it cannot be had; and the title and
// closing pictures. Text is UTF-8 here, translated from code page 437 with the
// platform's table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "apps/quintaro-export/issue_articles.h"

namespace edition {

inline constexpr std::string_view kMagazineName = "QUINTARO";

struct EditionRow {
  int number = 0;
  std::string title;
  std::string stem;  // the file names of the row without their extension
  bool picture = false;
  std::string problem;             // empty when the article was had
  std::vector<std::string> lines;  // a text article's
  Picture image;                   // a picture article's
};

struct Edition {
  std::vector<EditionRow> rows;
  Picture titlePicture;
  Picture closingPicture;
};

// Reads every article of the issue. Expects the PC powered on with the issue's
// folder as the current directory, and the pack and archive readable
// (CheckIssueFiles).
Edition ReadEdition();

std::string Utf8FromCodePage437(std::string_view text);

// The menu page (1 to 8) on which the reader shows a row.
int MenuPage(int row);

}  // namespace edition
