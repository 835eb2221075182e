// What mkissue reads: console fonts, the catalogue, the articles; and what it
// refuses, with a message that says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tools/gfx/file_bytes.h"
#include "tools/issue/article_archive.h"
#include "tools/issue/catalogue_file.h"
#include "tools/issue/issue_builder.h"
#include "tools/issue/psf_font.h"
#include "tools/issue/quantize.h"

namespace issue_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PSF1 font of 256 glyphs, 8x2, glyph g's rows both g; the table maps glyph
// 1 to U+00E9 (CP437 130), glyph 2 to "A" and, in a sequence only, to U+00C4.
Bytes Psf1Font() {
  Bytes font = {0x36, 0x04, 0x02, 2};
  for (int g = 0; g < 256; ++g) font.insert(font.end(), {std::uint8_t(g), std::uint8_t(g)});
  for (int g = 0; g < 256; ++g) {
    if (g == 1) font.insert(font.end(), {0xE9, 0x00});
    if (g == 2) font.insert(font.end(), {'A', 0x00, 0xFE, 0xFF, 0xC4, 0x00, 0x08, 0x03});
    font.insert(font.end(), {0xFF, 0xFF});
  }
  return font;
}

// A PSF2 font of 3 glyphs, 10x1 (two bytes a row); glyph 2 stands for U+00E9 in UTF-8.
Bytes Psf2Font() {
  // magic, version 0, header size 32, flags (has a table), 3 glyphs of 2 bytes, height 1, width 10
  const std::uint32_t header[8] = {0x864AB572, 0, 32, 1, 3, 2, 1, 10};
  Bytes font;
  for (const std::uint32_t word : header) {
    for (int shift = 0; shift < 32; shift += 8)
      font.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  const Bytes glyphsAndTable = {0, 0, 0, 0, 0xFF, 0xC0, 0xFF, 0xFF, 0xC3, 0xA9, 0xFF};
  font.insert(font.end(), glyphsAndTable.begin(), glyphsAndTable.end());
  return font;
}

TEST(PsfFontTest, FindsGlyphsThroughTheUnicodeTable) {
  const tools::issue::BitmapFont psf1 = tools::issue::ParsePsfFont(Psf1Font(), "psf1");
  EXPECT_EQ(psf1.width, 8);
  EXPECT_EQ(psf1.height, 2);
  ASSERT_TRUE(psf1.Has(130));
  EXPECT_EQ(psf1.glyphs[130], (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_TRUE(psf1.Has('A'));
  EXPECT_FALSE(psf1.Has(142)) << "U+00C4 appears only inside a sequence";
  EXPECT_FALSE(psf1.Has('B'));

  const tools::issue::BitmapFont psf2 = tools::issue::ParsePsfFont(Psf2Font(), "psf2");
  EXPECT_EQ(psf2.width, 10);
  ASSERT_TRUE(psf2.Has(130));
  EXPECT_EQ(psf2.glyphs[130], Bytes(10, 1));
}

TEST(PsfFontTest, RefusesWhatIsNoUsableFont) {
  Bytes noTable = Psf1Font();
  noTable[2] = 0;
  Bytes cut = Psf1Font();
  cut.resize(cut.size() - 3);
  Bytes psf2Cut = Psf2Font();
  psf2Cut.resize(36);
  const std::vector<std::pair<const char*, Bytes>> cases = {{"empty", {}},
                                                            {"not a font", Bytes(100, 'x')},
                                                            {"no table", noTable},
                                                            {"table cut short", cut},
                                                            {"glyphs cut short", psf2Cut}};
  for (const auto& [what, bytes] : cases) {
    EXPECT_THROW(tools::issue::ParsePsfFont(bytes, what), std::runtime_error) << what;
  }
}

// A source folder of its own, with an empty articles folder.
struct SourceFolder {
  test_support::TempFolder folder;
  const std::filesystem::path& path = folder.path();
  SourceFolder() { folder.MakeDirectory("articles"); }
  void Write(const std::string& file, const std::string& text) const { folder.Write(file, text); }
};

std::string ErrorOf(const std::filesystem::path& folder) {
  try {
    tools::issue::ArticleMembers(folder / "articles",
                                 tools::issue::ReadCatalogue(folder / "catalogue.txt"));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST(ArticleSourcesTest, RefuseCataloguesAndArticlesTheReaderCannotUse) {
  struct Case {
    const char* name;
    const char* catalogue;
    const char* article;  // written as articles/a.txt
    const char* message;  // part of the error
  };
  const std::string big(16003, 'x');
  const std::vector<Case> cases = {
      {"three_fields", "1\ttext\tHELLO\n", "hi\n|", ":1: expected"},
      {"bad_kind", "1\tpoem\tHELLO\ta.txt\n", "hi\n|", "kind"},
      {"out_of_order", "1\ttext\tA\ta.txt\n3\ttext\tB\ta.txt\n", "hi\n|", ":2: rows"},
      {"missing", "1\ttext\tHELLO\tb.txt\n", "hi\n|", "b.txt: missing (catalogue row 1)"},
      {"no_end_mark", "1\ttext\tHELLO\ta.txt\n", "hi\n", "no end mark"},
      {"starts_with_end_mark", "1\ttext\tHELLO\ta.txt\n", "|hi\n", "starts with"},
      {"too_big", "1\ttext\tHELLO\ta.txt\n", nullptr, "over 16002 bytes"},
  };
  for (const Case& c : cases) {
    const SourceFolder folder;
    folder.Write("catalogue.txt", c.catalogue);
    folder.Write("articles/a.txt", c.article ? std::string(c.article) : big + "|");
    EXPECT_NE(ErrorOf(folder.path).find(c.message), std::string::npos)
        << c.name << ": " << ErrorOf(folder.path);
  }
}

TEST(ArticleSourcesTest, MembersFollowTheCatalogueAndTakeTurnsAtTheMethods) {
  const SourceFolder folder;
  std::string catalogue;
  for (int row = 1; row <= 8; ++row) {
    const std::string name = row == 3 ? "Pic.VGA" : "art" + std::to_string(row) + ".txt";
    catalogue += std::to_string(row) + (row == 3 ? "\tpicture\tP\t" : "\ttext\tT\t") + name + "\n";
    if (row != 3) folder.Write("articles/" + name, "text of " + name + "\n|\n");
  }
  folder.Write("catalogue.txt", catalogue);
  const auto members = tools::issue::ArticleMembers(
      folder.path / "articles", tools::issue::ReadCatalogue(folder.path / "catalogue.txt"));
  ASSERT_EQ(members.size(), 7u);
  std::set<std::uint16_t> methods;
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].method, tools::issue::ArticleMethod(i));
    methods.insert(members[i].method);
  }
  EXPECT_EQ(members[2].name, "art4.txt");
  EXPECT_EQ(methods.size(), 6u);
}

TEST(IssueBuilderTest, NamesTheMissingConsoleFont) {
  const SourceFolder folder;
  folder.Write("catalogue.txt", "1\ttext\tHELLO\ta.txt\n");
  folder.Write("articles/a.txt", "hello\n|\n");
  try {
    tools::issue::BuildIssue({.folder = folder.path, .largeFont = folder.path / "none.psf.gz"},
                             folder.path / "out");
    FAIL() << "built without a font";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("console-setup"), std::string::npos) << error.what();
  }
}

TEST(QuantizeTest, KeepsFewColoursExactlyAndCutsManyToTheNearest) {
  tools::issue::RgbCanvas few(16, 1);
  for (int x = 0; x < 16; ++x) few.At(x, 0) = {std::uint8_t(x * 16), 0, 255};
  const tools::issue::IndexedPicture exact = tools::issue::Quantize(few);
  for (int x = 0; x < 16; ++x) {
    const std::uint8_t index = exact.pixels[x];
    EXPECT_EQ(exact.palette[index * 3], x * 4);
    EXPECT_EQ(exact.palette[index * 3 + 2], 63);
  }

  tools::issue::RgbCanvas many(64, 64);  // 4096 colours
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) many.At(x, y) = {std::uint8_t(x * 4), std::uint8_t(y * 4), 128};
  }
  const tools::issue::IndexedPicture cut = tools::issue::Quantize(many);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t index = cut.pixels[y * 64 + x];
      EXPECT_LE(std::abs(cut.palette[index * 3] - x), 4) << x << "," << y;
      EXPECT_LE(std::abs(cut.palette[index * 3 + 1] - y), 4) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace issue_test
