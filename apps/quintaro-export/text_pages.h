// The plain-text side of the edition: an article's lines, and the list of
// titles.
#pragma once

#include <string>

#include "apps/quintaro-export/edition.h"

namespace edition {

// The lines of a text article as the reader lays them out, each ended by LF,
// trailing blanks kept: the body of the reader's printout without its indent.
std::string ArticleText(const EditionRow& row);

// The magazine's name, then the titles by menu page, each with its file (the
// .txt of a text article, the .png of a picture) or the reason it is missing.
std::string IndexText(const Edition& edition);

}  // namespace edition
