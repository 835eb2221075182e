// The edition's file names come from the row and the catalogue's name only, and
// keep to a-z, 0-9 and "-": nothing in them can name a folder or climb out.
#include "apps/quintaro-export/edition_names.h"

#include <gtest/gtest.h>

namespace edition {
namespace {

struct NameCase {
  int row;
  const char* fileName;
  const char* stem;
};

TEST(EditionNames, RowAndNameWithoutExtensionLowerCase) {
  const NameCase cases[] = {
      {7, "music.txt", "07-music"},
      {33, "ADV-NFO.VGA", "33-adv-nfo"},
      {1, "LISTE.BBS", "01-liste"},
      {2, "NOEXT", "02-noext"},
      {3, "..\\..\\X.TXT", "03-------x"},
      {4, "a/b.c.txt", "04-a-b-c"},
      {5, ".TXT", "05"},
      {6, "", "06"},
      {9, "\x82t\xE9.txt", "09--t-"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ArticleStem(c.row, c.fileName), c.stem) << c.fileName;
}

}  // namespace
}  // namespace edition
