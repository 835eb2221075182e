// The table of contents: 37 rows of title and file name, fixed when the
// program is built. A row whose file name ends in an upper-case "A" (as in
// ".VGA") is a picture of the pack; every other row is a text article of
// ART.ZIP.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bounded_string.h"

namespace shell {

inline constexpr int kArticleCount = 37;

struct ArticleEntry {
  platform::BoundedString<18> Title;
  platform::BoundedString<12> FileName;
};

// Rows 1 to 37 (index 0 unused).
extern const std::array<ArticleEntry, kArticleCount + 1> ArticleCatalogue;

struct CatalogueState {
  // The row being opened; the reader and the printout take its title.
  std::int16_t CurrentArticle = 1;
};
extern CatalogueState Catalogue;

// Start-up state: row 1.
void ResetCatalogue();

bool IsPictureArticle(const ArticleEntry& entry);

}  // namespace shell
