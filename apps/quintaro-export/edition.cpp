#include "apps/quintaro-export/edition.h"

#include "apps/quintaro-export/edition_names.h"
#include "platform/code_page_437.h"

namespace edition {

std::string Utf8FromCodePage437(std::string_view text) {
  std::string utf8;
  for (const char c : text) platform::AppendCodePage437Utf8(static_cast<std::uint8_t>(c), utf8);
  return utf8;
}

int MenuPage(int row) {
  return (row - 1) / kTitlesPerMenuPage + 1;
}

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
      row.image = ReadPicture(entry.FileName.view());
      row.problem = Utf8FromCodePage437(row.image.problem);
    } else {
      TextArticle article = ReadTextArticle(entry);
      row.problem = Utf8FromCodePage437(article.problem);
      for (const std::string& line : article.lines) row.lines.push_back(Utf8FromCodePage437(line));
    }
    edition.rows.push_back(std::move(row));
  }
  edition.titlePicture = ReadPicture("MAIN.VGA");
  edition.closingPicture = ReadPicture("SITES.VGA", "SITES.PAL");
  return edition;
}

}  // namespace edition
