#include "apps/quintaro-export/edition.h"

#include "apps/quintaro-export/edition_names.h"
#include "platform/code_page_437.h"
#include "shell/menu.h"

namespace edition {

std::string Utf8FromCodePage437(std::string_view text) {
  std::string utf8;
  for (const char c : text) platform::AppendCodePage437Utf8(static_cast<std::uint8_t>(c), utf8);
  return utf8;
}

int MenuPage(int row) { return (row - 1) / shell::kTitlesPerPage + 1; }

namespace {

Picture InUtf8(Picture picture) {
  picture.problem = Utf8FromCodePage437(picture.problem);
  return picture;
}

}  // namespace

Edition ReadEdition() {
  Edition edition;
  for (int number = 1; number <= shell::kArticleCount; ++number) {
    const shell::ArticleEntry& entry = shell::ArticleCatalogue[number];
    EditionRow row;
    row.number = number;
    row.title = Utf8FromCodePage437(entry.Title.view());
    row.stem = ArticleStem(number, entry.FileName.view());
    row.picture = shell::IsPictureArticle(entry);
    if (row.picture) {
      row.image = InUtf8(ReadPicture(entry.FileName.view()));
      row.problem = row.image.problem;
    } else {
      TextArticle article = ReadTextArticle(entry);
      row.problem = Utf8FromCodePage437(article.problem);
      for (const std::string& line : article.lines) row.lines.push_back(Utf8FromCodePage437(line));
    }
    edition.rows.push_back(std::move(row));
  }
  edition.titlePicture = InUtf8(ReadPicture("MAIN.VGA"));
  edition.closingPicture = InUtf8(ReadPicture("SITES.VGA", "SITES.PAL"));
  return edition;
}

}  // namespace edition
